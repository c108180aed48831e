// Silences written as rests that have pictures: a silent measure of every
// meter from 1/4 to 12/8, and silences cut at bar lines.
#include <gtest/gtest.h>

#include <string>

#include "score/RestValues.h"

namespace {

std::string Text(const std::vector<std::pair<u32, u32>>& values)
{
    std::string text;
    for (const auto& [location, duration] : values)
        text += (text.empty() ? "" : " ") + std::to_string(duration) + "@" + std::to_string(location);
    return text;
}

TEST(RestValues, ASilentMeasureOfEveryMeterIsRestsWithPictures)
{
    struct Case {
        const char* meter;
        u32 beats, beat;  // as the score keeps them: 9/8 is three dotted quarters
        const char* rests;  // duration@location, from a measure at 0
    } cases[] = {
        {"1/4", 1, 16, "16@0"},  {"2/4", 2, 16, "32@0"},  {"3/4", 3, 16, "48@0"},
        {"4/4", 4, 16, "64@0"},  {"5/4", 5, 16, "64@0 16@64"},  {"6/4", 6, 16, "96@0"},
        {"7/4", 7, 16, "64@0 32@64 16@96"},  {"8/4", 8, 16, "64@0 64@64"},
        {"9/4", 9, 16, "64@0 64@64 16@128"},  {"10/4", 10, 16, "64@0 64@64 32@128"},
        {"11/4", 11, 16, "64@0 64@64 32@128 16@160"},  {"12/4", 12, 16, "64@0 64@64 64@128"},
        {"1/8", 1, 8, "8@0"},  {"2/8", 2, 8, "16@0"},  {"3/8", 3, 8, "24@0"},  {"4/8", 4, 8, "32@0"},
        {"5/8", 5, 8, "32@0 8@32"},  {"6/8", 2, 24, "48@0"},  {"7/8", 7, 8, "32@0 16@32 8@48"},
        {"8/8", 8, 8, "64@0"},  {"9/8", 3, 24, "48@0 24@48"},  {"10/8", 10, 8, "64@0 16@64"},
        {"11/8", 11, 8, "64@0 16@64 8@80"},  {"12/8", 4, 24, "96@0"},
        {"15/8", 5, 24, "96@0 24@96"},  {"6/2", 2, 96, "64@0 64@64 64@128"},
    };
    for (const Case& c : cases) {
        const u32 measure = c.beats * c.beat;
        const auto rests = BG_MeasureRestValues(3 * measure, measure, c.beat);
        u32 covered = 0;
        for (const auto& [location, duration] : rests) {
            EXPECT_TRUE(BG_IsNoteValue(duration)) << c.meter;
            EXPECT_EQ(location, 3 * measure + covered) << c.meter;
            covered += duration;
        }
        EXPECT_EQ(covered, measure) << c.meter;
        EXPECT_EQ(Text(BG_MeasureRestValues(0, measure, c.beat)), c.rests) << c.meter;
    }
}

TEST(RestValues, SilencesAreCutAtBarLinesAndShowTheBeat)
{
    struct Case {
        u32 location, length, measure, beat;
        const char* rests;
    } cases[] = {
        {4, 20, 64, 16, "4@4 8@8 8@16"},                  // plain values on multiples of themselves
        {48, 112, 80, 16, "16@48 16@64 64@80 16@144"},  // 5/4: the bar line at 80, a whole measure
        {40, 72, 56, 8, "8@40 8@48 32@56 16@88 8@104"},  // 7/8 from its sixth eighth on
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(BG_SilenceRestValues(c.location, c.length, c.measure, c.beat)), c.rests) << c.location;
    EXPECT_FALSE(BG_IsNoteValue(80));
    EXPECT_TRUE(BG_IsNoteValue(96));
}

}  // namespace
