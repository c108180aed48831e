// The mistakes of the play under way, measure by measure: the lesson counts
// into it as it judges (wrong keys, keys let go too early, the time the
// score waited), and takes the played measures from it when the play counts.
#pragma once

#include <vector>

#include "base/Types.h"
#include "play/MeasureLog.h"

class BG_MeasureTally {
public:
    // Empty, for a song of that many measures (at least one).
    void Reset(u32 measureCount);
    // Measures are counted from 0 here; one past the song's measures counts
    // in its last.
    void AddWrong(u32 index) { At(index).mWrong += 1; }
    void AddEarly(u32 index) { At(index).mEarly += 1; }
    void AddWaiting(u32 index, u32 ms) { At(index).mWaitingMs += ms; }
    // The measures first to last (counted from 0, within the song), each
    // numbered from 1 as the bars are.
    std::vector<BG_MeasureMistakes> Measures(u32 first, u32 last) const;

private:
    BG_MeasureMistakes& At(u32 index) { return mMeasures[index < mMeasures.size() ? index : mMeasures.size() - 1]; }

    std::vector<BG_MeasureMistakes> mMeasures = std::vector<BG_MeasureMistakes>(1);
};
