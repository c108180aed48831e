// Counts frames; constructed running, never stops by itself.
#pragma once

#include "time/Clock.h"
#include "time/TimeObject.h"

class BG_FrameFriquencyCounter : public BG_TimeRunObject {
public:
    BG_FrameFriquencyCounter()
    {
        SetTime(0);
        SetStop(0);
    }

    u32 Update() override { return 1; }

    u32 mFrames = 0;
    u32 mLastFrames = 0;
    u32 mFrequency = 0;
    BG_Clock mClock;
};
