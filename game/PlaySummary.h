// How one play of the played range went, as the end panel shows it: the
// counts, the conditions of the play, and how it stands against the best
// play of the song with the same hands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "play/ResultsLog.h"

struct BG_PlaySummary {
    u32 mRight = 0;
    u32 mTotal = 0;
    u32 mFailures = 0;
    // Percent of the notes to play that were right, rounded down, so 100
    // only when every note was.
    u32 mAccuracy = 0;
    double mWaitSeconds = 0.0;
    u32 mSpeed = 100;
    std::string mHands = "both";  // or "left" or "right"
    // The play went into the record of results (played from the range's
    // start without a jump).
    bool mRecorded = false;
    // The best play of the whole song with these hands so far, this one
    // included; none before the first.
    std::optional<BG_PracticeResult> mBest;
    // This play is better than every earlier one of the song with these hands.
    bool mNewBest = false;
    // Further lines below the counts, added by whoever has more to say about
    // the play (AddLine); shown in order.
    std::vector<std::string> mLines;

    void AddLine(std::string line) { mLines.push_back(std::move(line)); }
};
