// What the import made of a MusicXML score, for `clavorune-song info`.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "base/Types.h"

struct BG_MusicXMLImportReport {
    struct Part {
        std::string mId;
        std::string mName;
        u32 mStaves = 1;
        u32 mNotes = 0;
        std::string mUse;  // "staff 1 right hand, staff 2 left hand", "left out: accompaniment"
    };

    std::string mKind;  // "score-partwise"
    std::string mVersion;
    std::vector<Part> mParts;
    double mTempo = 120;  // quarter notes a minute
    bool mTempoFromFile = false;
    u32 mTimeCompression = 0;
    std::string mTimeSignature;
    std::string mKey;
    std::string mPickup;  // empty without a pickup measure
    u32 mMeasuresASystem = 0;  // of the printed page; 0 when it has no system breaks
    u32 mShownMeasures = 0;    // on one page of the score
    u32 mNotesKept = 0;
    std::map<std::string, u32> mNotesDropped;  // reason: count
    std::map<std::string, u32> mNotShown;     // "grace notes": count
    u32 mRepeats = 0;
    u32 mVoltas = 0;
    u32 mMeasures = 0;
    std::string mTitle;
    std::string mAuthor;
    std::vector<std::string> mNotices;  // what the score cannot hold

    void CountDropped(const std::string& reason, u32 count = 1);
    void Print(std::ostream& out) const;
};
