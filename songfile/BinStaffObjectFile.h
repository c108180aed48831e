// The binary song file ("kvs"): reader and writer of a whole score, and the
// lower operations with which every staff object reads and writes its own
// record.
#pragma once

#include <string>

#include "score/StaffObjectFile.h"
#include "songfile/File.h"

class BG_StaffObjectArray;
class BG_StaffObject;

class BG_BinStaffObjectFile : public BG_BinFile, public BG_BinRecordFile {
public:
    const std::string& FileName() const final { return mFileName; }

    // The 22 bytes that open every file we write; ignored on reading.
    static constexpr const char* kHeaderText = "Clavorune Song File v2";
    static constexpr std::size_t kHeaderLength = 22;
    // No song the game can play is near this long (255 measures at most:
    // a dense song of both hands is some 150 KB); a larger file is refused
    // before it is read, as it would take a hundred times its size to hold.
    static constexpr std::size_t kMostFileBytes = 2u << 20;

    // Whole files. Read fills an empty score (the caller clears it first
    // and afterwards calls Rebuild and ArrangeObjects).
    void Read(const std::string& fileName, BG_StaffObjectArray& score);
    void Write(const std::string& fileName, BG_StaffObjectArray& score);
    void ReadDescription(const std::string& fileName, std::string& title, std::string& author);
    // Read of bytes handed over by the caller (tests, fuzzing), named as a file.
    void ReadBytes(const std::string& name, std::string bytes, BG_StaffObjectArray& score);

    void OpenForReading(const std::string& name);
    void OpenForReadingBytes(const std::string& name, std::string bytes);
    void OpenForWriting(const std::string& name);
    // Makes the written file permanent (see BG_File::Commit).
    void Save() { Commit(); }

    // One byte, failing with text.
    u8 ReadByte(const char* text) final
    {
        u8 value;
        if (!Get(&value, 1)) FailRead(text);
        return value;
    }
    void WriteByte(u8 value, const char* text) final;
    void WriteByteField(u32 value, const char* what, const char* text) final;

    u32 ReadUnsigned() final;
    void WriteUnsigned(u32 value) final;
    void ReadString(std::string& text);
    void WriteString(const std::string& text);
    bool AtEndOfFile() const { return AtEnd(); }

    // Header and its fields, in file order.
    void ReadHeader();
    void WriteHeader();
    void ReadTitle(std::string& title);
    void WriteTitle(const std::string& title);
    void ReadAuthor(std::string& author);
    void WriteAuthor(const std::string& author);
    u32 ReadTaktBitNumber();
    void WriteTaktBitNumber(u32 beats);
    u32 ReadBitDuration();
    void WriteBitDuration(u32 units);
    // Answers the number of shown measures: twice the stored half page.
    u32 ReadShowTactNumber();
    void WriteShowTactNumber(u32 measures);
    u32 ReadBitsPerMinute();
    void WriteBitsPerMinute(u32 bpm);
    u8 ReadKeyFlags();
    void WriteKeyFlags(u32 alterations, u32 flats, u32 closeStaffs, u32 compactStems);

    void ReadObjects(BG_StaffObjectArray& score);
    void WriteObjects(BG_StaffObjectArray& score);

    u32 mVersion = 1;
    u32 mObjectCount = 0;
    u32 mLocation = 0;
    u32 mPreviousLocation = 0;
    u32 mOpenLeftTriol = 0xFFFFFFFF;
    u32 mOpenRightTriol = 0xFFFFFFFF;

private:
    // Whether a triplet is open on each staff (a location alone cannot say:
    // 0xFFFFFFFF is a location too).
    bool mLeftTriolOpen = false;
    bool mRightTriolOpen = false;

    [[noreturn]] static void FailRead(const char* text);
    void ReadHeaderInto(BG_StaffObjectArray& score);
    void ResetBookkeeping();
    // Tracks the triplet nesting of each staff while reading or writing.
    void TrackTriol(const BG_StaffObject& triol);
};
