// A run of fixed length with a progress fraction.
#pragma once

#include "time/TimeObject.h"

class BG_Process : public BG_TimeRunObject {
public:
    u32 mFinished = 1;
};

class BG_TimeProcess : public BG_Process {
public:
    // An interval of 0 is refused.
    explicit BG_TimeProcess(u32 interval);

    void SetInterval(u32 interval);
    void Start() override;
    u32 Update() override;
    // 0.0 to 1.0; 1.0 already at the last millisecond of the interval.
    float Progress() const;

    u32 mInterval;
};
