#include <gtest/gtest.h>

#include "time/TimeWatch.h"

namespace {

TEST(TimeWatch, ShowsWholeSecondsUpTo999)
{
    BG_TimeWatch watch;
    EXPECT_EQ(watch.mText, "0");
    EXPECT_EQ(watch.mStop, 1u);
    struct Case {
        u32 time;
        const char* text;
    } cases[] = {{999, "0"}, {1000, "1"}, {61999, "61"}, {998999, "998"}, {999000, "999"}, {4000000000u, "999"}};
    for (const Case& c : cases) {
        watch.SetTime(c.time);
        EXPECT_EQ(watch.mText, c.text) << c.time;
    }
}

TEST(TimeWatch, StartResetsAndLeavesItStopped)
{
    BG_TimeWatch watch;
    watch.SetStop(0);
    watch.RunInterval(5500);
    EXPECT_EQ(watch.mText, "5");
    watch.Start();
    EXPECT_EQ(watch.mText, "0");
    EXPECT_EQ(watch.mStop, 1u);
    EXPECT_EQ(watch.RunInterval(3000), 0u);
    EXPECT_EQ(watch.mTime, 0u);
    watch.SetStop(0);
    EXPECT_EQ(watch.RunInterval(3000), 1u);
    EXPECT_EQ(watch.mText, "3");
}

TEST(TimeWatch, TextFollowsPositionAndWidth)
{
    BG_TimeWatch watch;
    watch.SetWidth(0.2f);
    watch.SetPosition(0.1f, -0.3f);
    EXPECT_FLOAT_EQ(watch.mText.mWidth, 0.05f);
    EXPECT_FLOAT_EQ(watch.mText.mX, 0.2f);
    EXPECT_FLOAT_EQ(watch.mText.mY, -0.3f);  // no height yet: the base line is the bottom
    watch.SetWidth(-1.0f);
    EXPECT_EQ(watch.mWidth, 0.0f);
    EXPECT_FLOAT_EQ(watch.mText.mX, 0.1f);
}

}  // namespace
