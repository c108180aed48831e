// Looping the played range: whether it loops, the passes played since it
// was switched on, and the tempo ladder that moves the speed by how a pass
// went.
#pragma once

#include "base/Types.h"

class BG_PracticeLoop {
public:
    // A pass with this many wrong keys or more steps the speed down.
    static constexpr u32 kBadPassWrongKeys = 3;
    // Where the trouble loop starts at most (percent of the song's tempo).
    static constexpr u32 kTroubleSpeed = 70;

    void Start()
    {
        mOn = 1;
        mPasses = 0;
    }
    void Stop() { mOn = 0; }
    void CountPass() { ++mPasses; }
    u32 On() const { return mOn; }
    u32 Passes() const { return mPasses; }

    // The speed for the next pass after one played at speed with wrongKeys
    // wrong keys: a step up after a clean pass, up to the song's tempo, a
    // step down after a bad one, down to the slowest. Faster than the song's
    // tempo the learner chose it, and it stays.
    static u32 LadderSpeed(u32 speed, u32 wrongKeys);

private:
    u32 mOn = 0;
    u32 mPasses = 0;
};
