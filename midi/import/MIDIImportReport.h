// What the import made of a MIDI file, for `clavorune-song info`.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "base/Types.h"

struct BG_MIDIImportReport {
    struct Part {
        u32 mTrack = 0;  // from 1
        u32 mChannel = 0;  // from 1
        std::string mName;
        u32 mNotes = 0;
        std::string mUse;  // "right hand", "left hand", "split at C4", "left out: ..."
    };

    u32 mFormat = 0;
    u32 mDivision = 0;
    u32 mTrackCount = 0;
    std::vector<Part> mParts;
    u32 mMicrosecondsPerQuarter = 500000;
    u32 mTimeCompression = 0;
    std::string mTimeSignature;
    std::string mKey;
    std::map<std::string, u32> mGrid;  // grid name: beats quantised to it
    u32 mNotesKept = 0;
    std::map<std::string, u32> mNotesDropped;  // reason: count
    u32 mMeasures = 0;
    u32 mStrayNoteOffs = 0;  // note-offs with no note sounding
    u32 mUnendedNotes = 0;   // notes ended with their track
    std::string mTitle;
    std::string mAuthor;
    std::vector<std::string> mNotices;  // what the score cannot hold

    // Counts notes left out for a reason (none: nothing is listed).
    void CountDropped(const std::string& reason, u32 count = 1);
    void Print(std::ostream& out) const;
};
