// The millisecond clock of the frame loop.
#pragma once

#include "base/Types.h"

// Reads a monotonic counter; frequency is counts per second.
struct BG_CounterSource {
    virtual ~BG_CounterSource() = default;
    virtual bool Frequency(i64& frequency) = 0;
    virtual i64 Read() = 0;
};

// The system's steady clock, counted in microseconds.
BG_CounterSource& BG_SteadyCounter();

class BG_Clock {
public:
    // The source must outlive the clock; tests inject their own.
    explicit BG_Clock(BG_CounterSource& source = BG_SteadyCounter());

    u32 Now();
    u32 Elapsed();
    void Reset();

    u32 mUseCounter;
    i64 mFrequency;
    i64 mCounter = 0;
    u32 mLastTime;

private:
    BG_CounterSource* mSource;
};
