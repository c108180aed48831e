// A Standard MIDI File of format 0 with one track. The file is built in
// memory and replaces its target only once it is complete.
#pragma once

#include <string>

#include "songfile/File.h"

class BG_StaffObjectArray;
class BG_MIDIEventList;

class BG_MIDIFile : public BG_File {
public:
    static constexpr u32 kMaxVarLen = 0x0FFFFFFF;

    // The whole export: builds the events first, so that a score that
    // cannot be converted never touches an existing file.
    void WriteScore(const std::string& fileName, BG_StaffObjectArray& score);
    void WriteEvents(const std::string& fileName, const BG_MIDIEventList& events);

    void OpenForWriting(const std::string& name);
    // Reading back (tests, tools).
    void OpenForReading(const std::string& name);
    void OpenForReadingBytes(const std::string& name, std::string bytes);
    void WriteHeader();
    void FinishChunk();
    // Makes the written file permanent (see BG_File::Commit).
    void Save() { Commit(); }
    void Close() override;

    void WriteChar(u8 value);
    u8 ReadChar();
    void WriteString(const void* bytes, u32 length);
    void ReadString(void* bytes, u32 length);
    void WriteU16(u32 value);
    void WriteU32(u32 value);
    void WriteVarLen(u32 value);
    u32 ReadVarLen();

    u16 mDivision = 496;
    u32 mChunkSizePosition = 0;
    u32 mChunkStart = 0;
    u32 mChunkEnd = 0;
};
