#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/SingleInstance.h"

namespace {

std::string UniqueName()
{
    return "ClavoruneTest/" + std::to_string(getpid()) + "/" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

TEST(SingleInstance, SecondStartFindsTheFirstAndAsksItToRaise)
{
    std::string name = UniqueName();
    BG_SingleInstance first(name);
    ASSERT_TRUE(first.Acquire());
    EXPECT_FALSE(first.TakeRaiseRequest());

    BG_SingleInstance second(name);
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(first.TakeRaiseRequest());
    EXPECT_FALSE(first.TakeRaiseRequest());  // one request, answered once
}

TEST(SingleInstance, TheNameIsFreeAgainWhenTheFirstEnds)
{
    std::string name = UniqueName();
    {
        BG_SingleInstance first(name);
        ASSERT_TRUE(first.Acquire());
    }
    BG_SingleInstance next(name);
    EXPECT_TRUE(next.Acquire());
    EXPECT_NE(next.Name().find(std::to_string(getuid())), std::string::npos);
}

TEST(SingleInstance, DifferentNamesDoNotMeet)
{
    BG_SingleInstance one(UniqueName() + "/one");
    BG_SingleInstance two(UniqueName() + "/two");
    EXPECT_TRUE(one.Acquire());
    EXPECT_TRUE(two.Acquire());
    EXPECT_FALSE(one.TakeRaiseRequest());
}

}  // namespace
