// The frame pacer against a simulated clock and display: frames take a
// given time to draw, the swap either returns at once or waits for the
// display's next refresh, and every sleep is recorded.
#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int64_t kMs = 1000000;

class SimulatedClock : public BG_PacingClock {
public:
    std::int64_t Now() override { return mNow; }
    void SleepUntil(std::int64_t deadline) override
    {
        mSleeps.push_back(deadline);
        if (deadline > mNow) mNow = deadline;
    }
    std::int64_t mNow = 1000 * kMs;
    std::vector<std::int64_t> mSleeps;
};

class FramePacerTest : public ::testing::Test {
protected:
    // One pass of the loop: draw for `work`, swap (waiting for the next
    // refresh of a display of `refresh` when vsync is honoured), end the pass.
    void Frame(std::int64_t work, bool vsync, std::int64_t refresh = 16666667)
    {
        mClock.mNow += work;
        const std::int64_t begin = mClock.mNow;
        mClock.mNow += vsync ? refresh - (mClock.mNow - mRefreshPhase) % refresh : kMs / 2;
        mPacer.SwapMeasured(begin, mClock.mNow);
        mSwapEnds.push_back(mClock.mNow);
        mPacer.EndFrame();
    }
    void Frames(int count, std::int64_t work, bool vsync)
    {
        for (int i = 0; i < count; ++i) Frame(work, vsync);
    }
    // Swap ends from the `from`th on must lie one period apart.
    void ExpectSteadyFrom(size_t from, std::int64_t period)
    {
        ASSERT_GT(mSwapEnds.size(), from + 1);
        for (size_t i = from + 1; i < mSwapEnds.size(); ++i) {
            EXPECT_EQ(mSwapEnds[i] - mSwapEnds[i - 1], period) << "frame " << i;
        }
    }

    SimulatedClock mClock;
    BG_FramePacer mPacer{mClock};
    std::vector<std::int64_t> mSwapEnds;
    std::int64_t mRefreshPhase = 0;  // the display refreshes at this time plus whole periods
};

TEST_F(FramePacerTest, RefusedSwapIntervalSleepsToDeadlinesOnePeriodApartWithoutDrift)
{
    mPacer.SetSwapWaitsNever();
    const std::int64_t period = mPacer.Period();
    EXPECT_EQ(period, 1000000000 / 60);
    Frames(600, 3 * kMs, false);
    ASSERT_EQ(mClock.mSleeps.size(), 600u);
    for (size_t i = 1; i < mClock.mSleeps.size(); ++i) {
        ASSERT_EQ(mClock.mSleeps[i] - mClock.mSleeps[i - 1], period);
    }
    // Ten seconds of frames end ten seconds (to the nanosecond) after the first.
    EXPECT_EQ(mClock.mSleeps.back() - mClock.mSleeps.front(), 599 * period);
    EXPECT_FALSE(mPacer.SwapPaces());
}

// An inactive game or a hidden window shows nothing: with no swap to wait
// on, those passes sleep a period each, whichever way the frames were paced,
// and the paced frames go on as before afterwards.
TEST_F(FramePacerTest, PassesWithoutASwapSleepAPeriodEachInEveryMode)
{
    const std::int64_t period = mPacer.Period();
    const auto passesWithoutSwaps = [&](int count) {
        mClock.mSleeps.clear();
        const std::int64_t start = mClock.mNow;
        for (int i = 0; i < count; ++i) {
            mClock.mNow += kMs / 10;  // an Update, no drawing
            mPacer.EndFrame();
        }
        EXPECT_EQ(mClock.mSleeps.size(), static_cast<size_t>(count));
        EXPECT_GE(mClock.mNow - start, (count - 1) * period);
    };
    passesWithoutSwaps(5);  // before any swap
    Frames(3, 2 * kMs, true);  // still probing
    passesWithoutSwaps(5);
    Frames(100, 2 * kMs, true);
    ASSERT_TRUE(mPacer.SwapPaces());
    passesWithoutSwaps(30);
    mClock.mSleeps.clear();
    Frames(20, 2 * kMs, true);
    EXPECT_TRUE(mPacer.SwapPaces());
    EXPECT_TRUE(mClock.mSleeps.empty());
}

TEST_F(FramePacerTest, HonouredVsyncIsMeasuredAndTheLoopNeverSleeps)
{
    Frames(200, 2 * kMs, true);
    EXPECT_TRUE(mPacer.SwapPaces());
    EXPECT_TRUE(mClock.mSleeps.empty());
    ExpectSteadyFrom(1, 16666667);
}

TEST_F(FramePacerTest, IgnoredVsyncIsFoundWithinAFewFramesAndThenPaced)
{
    Frames(200, 2 * kMs, false);
    EXPECT_FALSE(mPacer.SwapPaces());
    // Free frames only while the first swaps are measured.
    EXPECT_GE(mClock.mSleeps.size(), 200u - BG_FramePacer::kWindow - 1);
    ExpectSteadyFrom(BG_FramePacer::kWindow + 2, mPacer.Period());
}

TEST_F(FramePacerTest, ALateFrameStartsTheNextAtOnceAndThePaceResumesFromThere)
{
    mPacer.SetSwapWaitsNever();
    Frames(10, 3 * kMs, false);
    const std::int64_t period = mPacer.Period();
    Frame(3 * period, false);  // a song loading, say
    const std::int64_t lateEnd = mClock.mNow;
    Frames(10, 3 * kMs, false);
    // No sleep right after the late frame, and no burst of frames after it:
    // the next one starts at once, later ones a period apart.
    EXPECT_EQ(mClock.mSleeps[10], lateEnd);
    ExpectSteadyFrom(12, period);
}

TEST_F(FramePacerTest, VsyncTurnedOnWhilePacedStillShowsAFrameEveryRefresh)
{
    Frames(40, 2 * kMs, false);
    ASSERT_FALSE(mPacer.SwapPaces());
    // A compositor turns vsync on, the display's refresh just after the
    // frames are drawn: sleeping and the swap's short wait agree.
    mRefreshPhase = mClock.mSleeps.back() + 3 * kMs;
    const size_t from = mSwapEnds.size();
    Frames(60, 2 * kMs, true);
    ExpectSteadyFrom(from, 16666667);
}

TEST_F(FramePacerTest, SwitchesToTheSwapWhenItWaitsMostOfAPeriodAndBackWhenItStops)
{
    Frames(40, 2 * kMs, false);
    ASSERT_FALSE(mPacer.SwapPaces());
    // Vsync comes on with the refresh late in the paced frame: each swap
    // waits 12 ms, so sleeping as well only delays the frames.
    mRefreshPhase = mClock.mSleeps.back() + 14 * kMs;
    Frames(BG_FramePacer::kWindow + 1, 2 * kMs, true);
    EXPECT_TRUE(mPacer.SwapPaces());
    const size_t sleeps = mClock.mSleeps.size();
    const size_t from = mSwapEnds.size();
    Frames(30, 2 * kMs, true);
    EXPECT_EQ(mClock.mSleeps.size(), sleeps);
    ExpectSteadyFrom(from, 16666667);
    Frames(40, 2 * kMs, false);  // and off again
    EXPECT_FALSE(mPacer.SwapPaces());
    EXPECT_GT(mClock.mSleeps.size(), sleeps);
}

TEST_F(FramePacerTest, SlowFramesAreNotMistakenForFastOnesAndNeverSleep)
{
    // Each frame longer than a refresh period, swap quick: nothing to wait for.
    Frames(100, 25 * kMs, false);
    EXPECT_TRUE(mClock.mSleeps.empty());
}

TEST_F(FramePacerTest, PassesThatDrawNothingArePacedToo)
{
    for (int i = 0; i < 5; ++i) mPacer.EndFrame();
    ASSERT_EQ(mClock.mSleeps.size(), 5u);
    EXPECT_EQ(mClock.mSleeps[4] - mClock.mSleeps[0], 4 * mPacer.Period());
}

TEST_F(FramePacerTest, RefreshRateSetsThePeriod)
{
    const struct {
        std::uint32_t hertz;
        std::int64_t period;
    } cases[] = {{75, 13333333}, {144, 6944444}, {0, 16666666}, {60, 16666666}};
    for (const auto& c : cases) {
        mPacer.SetRefreshRate(c.hertz);
        EXPECT_EQ(mPacer.Period(), c.period) << c.hertz << " Hz";
    }
}

}  // namespace
