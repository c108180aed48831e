#include "game/MeasureTally.h"

#include <algorithm>

void BG_MeasureTally::Reset(u32 measureCount)
{
    // The storage stays: a play that starts again allocates nothing.
    mMeasures.assign(std::max<u32>(measureCount, 1), BG_MeasureMistakes{});
    for (std::size_t i = 0; i < mMeasures.size(); ++i) {
        mMeasures[i].mMeasure = static_cast<u32>(i + 1);
    }
}

std::vector<BG_MeasureMistakes> BG_MeasureTally::Measures(u32 first, u32 last) const
{
    const u32 end = std::min<u32>(last + 1, static_cast<u32>(mMeasures.size()));
    if (first >= end) {
        return {};
    }
    return {mMeasures.begin() + first, mMeasures.begin() + end};
}
