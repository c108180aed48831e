#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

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

// The instance name comes from the environment; the variable is put back as
// it was afterwards.
TEST(SingleInstance, TheVariableGivesTheGamesANameOfTheirOwn)
{
    const char* before = std::getenv(kInstanceVariable);
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    const std::string product = "Tarnwickhold/Clavorune/2";
    struct Case {
        std::optional<std::string> mValue;  // nullopt: unset
        std::string mName;
    };
    const Case cases[] = {
        {std::nullopt, product},
        {"", product},
        {"tests-4711", product + "/tests-4711"},
        {"a/b c", product + "/a/b c"},
        {std::string(100, 'x'), product + "/" + std::string(kMaxInstanceNameBytes, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mValue.value_or("(unset)"));
        c.mValue ? setenv(kInstanceVariable, c.mValue->c_str(), 1) : unsetenv(kInstanceVariable);
        EXPECT_EQ(BG_SingleInstanceName(), c.mName);
        EXPECT_EQ(BG_SingleInstance().Name(), c.mName + "/" + std::to_string(getuid()));
    }
    saved ? setenv(kInstanceVariable, saved->c_str(), 1) : unsetenv(kInstanceVariable);
}

}  // namespace
