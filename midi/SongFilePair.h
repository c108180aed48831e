// The binary song and the Standard MIDI File of one score, written side by
// side (a converted text song). Each file is first prepared, complete on
// disk under a temporary name, and only then published over its target, so
// that a failure in either leaves both targets as they were. The two renames
// cannot be one step: the old MIDI file goes before the new song is put in
// place, so that a program killed between them leaves a song without its
// MIDI file, never a song beside the MIDI file of another. The steps are
// separate for callers that report each file's failure on its own.
#pragma once

#include <string>

#include "midi/MIDIFile.h"
#include "songfile/BinStaffObjectFile.h"

class BG_StaffObjectArray;

class BG_SongFilePair {
public:
    // Both raise BG_Error naming the file and the reason; the score must be
    // rebuilt and arranged.
    void PrepareSong(const std::string& songPath, BG_StaffObjectArray& score);
    void PrepareMIDI(const std::string& midiPath, BG_StaffObjectArray& score);
    // Put the prepared files in place, the song first (after the old MIDI
    // file is removed); BG_Error when a step fails (its target is then
    // untouched). What is not published is removed with this object.
    void PublishSong();
    void PublishMIDI() { mMIDI.Publish(); }

    // All four steps, the song's before the MIDI file's.
    void Write(const std::string& songPath, const std::string& midiPath, BG_StaffObjectArray& score);

private:
    BG_BinStaffObjectFile mSong;
    BG_MIDIFile mMIDI;
    std::string mMIDIPath;
};
