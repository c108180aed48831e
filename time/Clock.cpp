#include "time/Clock.h"

#include <chrono>

namespace {

class SteadyCounter final : public BG_CounterSource {
public:
    bool Frequency(i64& frequency) override
    {
        frequency = 1000000;
        return true;
    }
    i64 Read() override
    {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

// The millisecond timer used when the counter has no frequency.
u32 MillisecondTimer()
{
    using namespace std::chrono;
    return static_cast<u32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

BG_CounterSource& BG_SteadyCounter()
{
    static SteadyCounter counter;
    return counter;
}

BG_Clock::BG_Clock(BG_CounterSource& source) : mSource(&source)
{
    if (mSource->Frequency(mFrequency) && mFrequency > 0) {
        mUseCounter = 1;
    } else {
        mUseCounter = 0;
        mFrequency = 1000;
    }
    mLastTime = Now();
}

u32 BG_Clock::Now()
{
    if (!mUseCounter) {
        return MillisecondTimer();
    }
    mCounter = mSource->Read();
    // The product is taken in 128 bits so that no counter value can overflow it.
    const __int128 ms = static_cast<__int128>(mCounter) * 1000 / mFrequency;
    return static_cast<u32>(static_cast<u64>(ms));
}

u32 BG_Clock::Elapsed()
{
    const u32 now = Now();
    const u32 elapsed = now - mLastTime;
    mLastTime = now;
    return elapsed;
}

void BG_Clock::Reset()
{
    mLastTime = Now();
}
