// Counts frames of a window; constructed running, never stops by itself.
#pragma once

#include "time/Clock.h"
#include "time/TimeObject.h"

class BG_GLWindow;

class BG_FrameFriquencyCounter : public BG_TimeRunObject {
public:
    explicit BG_FrameFriquencyCounter(BG_GLWindow* window) : mWindow(window)
    {
        SetTime(0);
        SetStop(0);
    }

    u32 Update() override { return 1; }

    BG_GLWindow* mWindow;
    u32 mFrames = 0;
    u32 mLastFrames = 0;
    u32 mFrequency = 0;
    BG_Clock mClock;
};
