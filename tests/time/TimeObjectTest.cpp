#include <gtest/gtest.h>

#include "base/Error.h"
#include "time/FrameFriquencyCounter.h"
#include "time/TimeProcess.h"

namespace {

// Runs until its time reaches a limit; counts the Update calls.
struct LimitedRun : BG_TimeRunObject {
    u32 limit = 100;
    int updates = 0;
    u32 Update() override
    {
        ++updates;
        return mTime < limit ? 1 : 0;
    }
};

TEST(TimeRunObject, BornStoppedAtZero)
{
    BG_TimeRunObject run;
    EXPECT_EQ(run.mTime, 0u);
    EXPECT_EQ(run.mStop, 1u);
}

TEST(TimeRunObject, RunIntervalOnAStoppedObjectDoesNothing)
{
    LimitedRun run;
    run.mTime = 7;
    EXPECT_EQ(run.RunInterval(10), 0u);
    EXPECT_EQ(run.mTime, 7u);
    EXPECT_EQ(run.updates, 0);
}

TEST(TimeRunObject, RunIntervalZeroStillUpdates)
{
    LimitedRun run;
    run.Start();
    const int before = run.updates;
    EXPECT_EQ(run.RunInterval(0), 1u);
    EXPECT_EQ(run.updates, before + 1);
}

TEST(TimeRunObject, StopsItselfWhenUpdateAnswersZero)
{
    LimitedRun run;
    run.Start();
    EXPECT_EQ(run.RunInterval(99), 1u);
    EXPECT_EQ(run.RunInterval(1), 0u);
    EXPECT_EQ(run.mStop, 1u);
    EXPECT_EQ(run.mTime, 100u);
}

TEST(TimeRunObject, SetTimeStopsWhenUpdateAnswersZeroButStartRunsAnyway)
{
    LimitedRun run;
    run.limit = 0;  // Update answers 0 at every time
    run.SetStop(0);
    run.SetTime(5);
    EXPECT_EQ(run.mStop, 1u);
    run.Start();
    EXPECT_EQ(run.mStop, 0u);
    EXPECT_EQ(run.mTime, 0u);
}

TEST(TimeRunObject, TimeAddsModulo2To32)
{
    BG_TimeRunObject run;
    run.Start();
    run.SetTime(0xFFFFFFF0u);
    EXPECT_EQ(run.RunInterval(0x20), 1u);
    EXPECT_EQ(run.mTime, 0x10u);
}

TEST(TimeProcess, ZeroIntervalIsRefused)
{
    EXPECT_THROW(
        {
            try {
                BG_TimeProcess process(0);
            } catch (const BG_Error& e) {
                EXPECT_EQ(e, "BG_TimeProcess::BG_TimeProcess: interval must not be 0");
                throw;
            }
        },
        BG_Error);
    BG_TimeProcess process(5);
    EXPECT_THROW(process.SetInterval(0), BG_Error);
    EXPECT_EQ(process.mInterval, 5u);
}

TEST(TimeProcess, BornFinishedAndStopped)
{
    BG_TimeProcess process(1000);
    EXPECT_EQ(process.mFinished, 1u);
    EXPECT_EQ(process.mStop, 1u);
    EXPECT_EQ(process.mTime, 0u);
}

TEST(TimeProcess, LastMillisecondGivesFullProgressThenFinishes)
{
    BG_TimeProcess process(1000);
    process.Start();
    EXPECT_EQ(process.mFinished, 0u);
    EXPECT_EQ(process.RunInterval(999), 1u);
    EXPECT_FLOAT_EQ(process.Progress(), 1.0f);
    EXPECT_EQ(process.RunInterval(1), 0u);
    EXPECT_EQ(process.mFinished, 1u);
    EXPECT_EQ(process.mStop, 1u);
}

TEST(TimeProcess, ProgressIsAFractionNeverAboveOne)
{
    BG_TimeProcess process(1000);
    process.Start();
    process.RunInterval(250);
    EXPECT_FLOAT_EQ(process.Progress(), 0.25f);
    process.mTime = 5000;
    EXPECT_FLOAT_EQ(process.Progress(), 1.0f);
}

TEST(TimeProcess, StaysFinishedUntilTheNextStart)
{
    BG_TimeProcess process(10);
    process.Start();
    process.RunInterval(10);
    ASSERT_EQ(process.mFinished, 1u);
    process.SetStop(0);
    process.SetTime(2);  // an earlier time does not revive it
    EXPECT_EQ(process.mFinished, 1u);
    EXPECT_EQ(process.mStop, 1u);
    process.Start();
    EXPECT_EQ(process.mFinished, 0u);
    EXPECT_EQ(process.RunInterval(5), 1u);
}

TEST(FrameFriquencyCounter, ConstructedRunning)
{
    BG_FrameFriquencyCounter counter;
    EXPECT_EQ(counter.mStop, 0u);
    EXPECT_EQ(counter.mTime, 0u);
    EXPECT_EQ(counter.RunInterval(16), 1u);
}

}  // namespace
