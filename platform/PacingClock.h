// The monotonic clock the frame loop paces itself with: nanoseconds, and
// sleeps until an absolute time, so that a late wake-up never shifts the
// deadlines that follow it.
#pragma once

#include <cstdint>

class BG_PacingClock {
public:
    virtual ~BG_PacingClock() = default;
    // Nanoseconds on a clock that never jumps.
    virtual std::int64_t Now() = 0;
    // Returns at the deadline or soon after; at once when it has passed.
    virtual void SleepUntil(std::int64_t deadline) = 0;
};

// CLOCK_MONOTONIC with clock_nanosleep(TIMER_ABSTIME).
class BG_MonotonicClock : public BG_PacingClock {
public:
    std::int64_t Now() override;
    void SleepUntil(std::int64_t deadline) override;
};
