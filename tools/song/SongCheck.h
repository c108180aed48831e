// What a learner's song must be to play well: every measure of each hand
// filled exactly by its notes and rests, ties between notes of one pitch,
// notes that stay within four ledger lines of their staff, and a tempo a
// learner can follow.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

class BG_StaffObjectArray;

struct BG_SongFinding {
    static constexpr u32 kWholeSong = 0;
    static constexpr int kNoHand = -1;
    u32 mMeasure = kWholeSong;  // counted from 1
    int mHand = kNoHand;        // 0 right hand, 1 left hand
    std::string mText;
};

// Comfortable ranges and tempos.
constexpr u32 kMostLedgerLines = 4;
constexpr u32 kSlowestTempo = 30;
constexpr u32 kFastestTempo = 240;

// The findings of a song that has been read and prepared (Rebuild,
// ArrangeObjects), ordered by measure, then hand.
std::vector<BG_SongFinding> BG_CheckSong(BG_StaffObjectArray& score);

// "measure 3, left hand: ..." or, for the whole song, the text alone.
std::string BG_DescribeFinding(const BG_SongFinding& finding);
