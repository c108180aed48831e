#include "score/MusicNote.h"

void BG_StaffNote::AdjustHold(u32 beatMs)
{
    if (beatMs == 0 || mLife == 0) {
        mHoldPosition = 0.0f;
        return;
    }
    u64 rest = (static_cast<u64>(mTime) + mLife) % beatMs;
    if (rest == 0) {
        rest = beatMs;
    }
    mHoldPosition = rest >= mLife
        ? 0.0f
        : static_cast<float>(static_cast<double>(mLife - rest) / static_cast<double>(mLife));
}

const char* BG_MusicNote::Name() const
{
    return "Music Note";
}

u32 BG_MusicNote::Line() const
{
    return ShiftedLine(LineOf(mNote, mFlat));
}

void BG_MusicNote::AdjustHold(u32 beatMs)
{
    if (mTie) {
        mHoldPosition = 1.0f;
        return;
    }
    BG_StaffNote::AdjustHold(beatMs);
}
