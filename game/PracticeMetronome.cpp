#include "game/PracticeMetronome.h"

#include <algorithm>

#include "midi/Metronome.h"

void BG_PracticeMetronome::SetOn(u32 on)
{
    mOn = on != 0 ? 1 : 0;
    if (mOn == 1) {
        mSound.SelectInstrument();
    } else {
        mCountingIn = 0;
    }
}

void BG_PracticeMetronome::SetBeat(u32 beatMs, u32 beatsPerMeasure)
{
    mBeatMs = std::max<u32>(beatMs, 1);
    mBeatsPerMeasure = std::max<u32>(beatsPerMeasure, 1);
}

void BG_PracticeMetronome::Arm(u32 time, u32 countIn)
{
    // The output may have been opened or opened again since the last tick.
    if (mOn == 1) {
        mSound.SelectInstrument();
    }
    mNextBeat = (static_cast<u64>(time) + mBeatMs - 1) / mBeatMs;
    mCountingIn = mOn == 1 && countIn != 0 ? 1 : 0;
    mCountInTime = 0;
    mCountInNextTick = 0;
}

void BG_PracticeMetronome::ArmAfter(u32 time)
{
    Arm(time, 0);
    mNextBeat = static_cast<u64>(time) / mBeatMs + 1;
}

u32 BG_PracticeMetronome::CountIn(u32 elapsedMs)
{
    if (mCountingIn == 0) {
        return elapsedMs;
    }
    const u64 length = static_cast<u64>(mBeatMs) * mBeatsPerMeasure;
    if (mCountInNextTick * mBeatMs <= mCountInTime && mCountInNextTick < mBeatsPerMeasure) {
        const u64 tick = mCountInTime / mBeatMs;
        Strike(tick);
        mCountInNextTick = tick + 1;
    }
    mCountInTime += elapsedMs;
    if (mCountInTime < length) {
        return 0;
    }
    mCountingIn = 0;
    return static_cast<u32>(mCountInTime - length);
}

void BG_PracticeMetronome::Follow(u32 scoreTime)
{
    if (mOn == 0 || mCountingIn == 1) {
        return;
    }
    if (mNextBeat * mBeatMs <= scoreTime) {
        const u64 beat = scoreTime / mBeatMs;
        Strike(beat);
        mNextBeat = beat + 1;
    }
}

void BG_PracticeMetronome::Strike(u64 beat)
{
    mSound.Strike(beat % mBeatsPerMeasure == 0 ? 1 : 0);
}
