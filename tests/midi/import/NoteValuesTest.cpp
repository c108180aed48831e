// Lengths written as note values: the longest that fits for notes, the
// beat for rests.
#include <gtest/gtest.h>

#include "midi/import/NoteValues.h"

namespace {

TEST(NoteValues, NotesTakeTheLongestValueAndRestsShowTheBeat)
{
    struct Case {
        u32 location, length;
        bool rest;
        u32 origin;
        const char* values;  // location+duration, in units
    } cases[] = {
        {0, 16, false, 0, "0+16"},
        {0, 28, false, 0, "0+24 24+4"},       // a dotted quarter and a sixteenth
        {8, 20, false, 0, "8+16 24+4"},       // notes do not care where they start
        {0, 100, false, 0, "0+96 96+4"},
        {0, 5, false, 0, "0+4 4+1"},
        {0, 28, true, 0, "0+16 16+8 24+4"},   // rests are plain values
        {4, 12, true, 0, "4+4 8+8"},          // each on a multiple of itself
        {16, 48, true, 0, "16+16 32+32"},
        {68, 12, true, 64, "68+4 72+8"},      // counted from the measure's start
        {1, 3, true, 0, "1+1 2+2"},
        {0, 64, true, 0, "0+64"},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const auto& [location, duration] : BG_NoteValues(c.location, c.length, c.rest, c.origin))
            text += (text.empty() ? "" : " ") + std::to_string(location) + "+" + std::to_string(duration);
        EXPECT_EQ(text, c.values) << c.location << "+" << c.length << (c.rest ? " rest" : "");
    }
}

}  // namespace
