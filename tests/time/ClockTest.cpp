#include <gtest/gtest.h>

#include <chrono>

#include "time/Clock.h"

namespace {

// A counter the test sets by hand.
struct ManualCounter : BG_CounterSource {
    i64 frequency = 1000000;
    bool available = true;
    i64 value = 0;
    bool Frequency(i64& f) override
    {
        f = frequency;
        return available;
    }
    i64 Read() override { return value; }
};

TEST(Clock, NowIsCounterTimesThousandOverFrequencyTruncated)
{
    ManualCounter counter;
    counter.frequency = 3;
    counter.value = 2;  // 2000 / 3 = 666.67
    BG_Clock clock(counter);
    EXPECT_EQ(clock.mUseCounter, 1u);
    EXPECT_EQ(clock.Now(), 666u);
    EXPECT_EQ(clock.mCounter, 2);
}

TEST(Clock, ElapsedAcrossTheWrapOfTheMillisecondCount)
{
    ManualCounter counter;
    counter.frequency = 1000;
    counter.value = 0xFFFFFFFFLL - 9;  // 10 ms before the wrap
    BG_Clock clock(counter);
    EXPECT_EQ(clock.mLastTime, 0xFFFFFFF6u);
    counter.value += 25;
    EXPECT_EQ(clock.Elapsed(), 25u);
    EXPECT_EQ(clock.mLastTime, 15u);
    counter.value += 7;
    EXPECT_EQ(clock.Elapsed(), 7u);
}

TEST(Clock, HugeCounterDoesNotOverflowTheProduct)
{
    ManualCounter counter;
    counter.frequency = 1000000000;         // nanoseconds
    counter.value = 400LL * 24 * 3600 * 1000000000;  // 400 days of uptime
    BG_Clock clock(counter);
    const u64 expectedMs = 400ULL * 24 * 3600 * 1000;
    EXPECT_EQ(clock.Now(), static_cast<u32>(expectedMs));
}

TEST(Clock, ResetDropsTheTimeSinceTheLastReading)
{
    ManualCounter counter;
    counter.frequency = 1000;
    BG_Clock clock(counter);
    counter.value = 5000;
    clock.Reset();
    counter.value = 5016;
    EXPECT_EQ(clock.Elapsed(), 16u);
}

TEST(Clock, FallsBackToTheMillisecondTimerWithoutAFrequency)
{
    ManualCounter counter;
    counter.available = false;
    BG_Clock clock(counter);
    EXPECT_EQ(clock.mUseCounter, 0u);
    EXPECT_EQ(clock.mFrequency, 1000);
    EXPECT_LT(clock.Elapsed(), 1000u);
}

TEST(Clock, SteadyCounterAdvances)
{
    BG_Clock clock;
    EXPECT_EQ(clock.mUseCounter, 1u);
    const u32 first = clock.Now();
    // A counter that stood still would spin forever: give up after a
    // generous wall-clock deadline instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (clock.Now() - first < 2 && std::chrono::steady_clock::now() < deadline) {
    }
    ASSERT_GE(clock.Now() - first, 2u) << "the counter did not advance within 10 s";
    EXPECT_GE(clock.Elapsed(), 2u);
}

}  // namespace
