// Played notes moved onto the grid of their beat.
#include <gtest/gtest.h>

#include "midi/import/NoteListText.h"
#include "midi/import/Quantiser.h"

namespace {

TEST(Quantiser, EachBeatOfEachHandTakesTheCoarsestGridItsOnsetsLieOn)
{
    struct Case {
        const char* what;
        std::vector<std::string> played;  // thirds: a quarter is 48, a sixteenth 12
        std::vector<std::string> quantised;
        std::map<std::string, u32> grid;  // beats on each grid
    } cases[] = {
        {"written sixteenths and a half note",
         {"R60 0+12", "R62 12+12", "R64 24+24", "R65 48+96"},
         {"R60 0+12", "R62 12+12", "R64 24+24", "R65 48+96"},
         {{"sixteenths", 2}}},
        {"played sixteenths: onsets within a quarter of a step, released keys",
         {"R60 2+9", "R62 11+10", "R64 25+20"},
         {"R60 0+12 released", "R62 12+12 released", "R64 24+24 released"},
         {{"sixteenths", 1}}},
        {"eighth triplets", {"R60 0+16", "R62 16+16", "R64 32+16"}, {"R60 0+16", "R62 16+16", "R64 32+16"},
         {{"eighth triplets", 1}}},
        {"thirty-seconds", {"R60 0+6", "R62 6+6", "R64 12+36"}, {"R60 0+6", "R62 6+6", "R64 12+36"},
         {{"thirty-seconds", 1}}},
        // An onset off the grid makes the file a played one.
        {"sixty-fourths where nothing coarser fits", {"R60 0+4.25", "R62 4.25+43.75"},
         {"R60 0+3 released", "R62 3+45 released"}, {{"sixty-fourths", 1}}},
        {"an onset a little before a beat lands on it", {"R60 0+45", "R62 45+51"},
         {"R60 0+48 released", "R62 48+48 released"},
         {{"sixteenths", 2}}},
        // 44.5 fits eighth triplets better than sixteenths, but it lands
        // on the next beat: nothing is left for a triplet bracket.
        {"onsets that fit a triplet grid but land on straight points", {"R60 0+44.5", "R62 44.5+51.5"},
         {"R60 0+48 released", "R62 48+48 released"}, {{"sixteenths", 1}}},
        {"the hands are quantised apart",
         {"R60 0+12", "R62 12+36", "L48 0+16", "L50 16+32"},
         {"R60 0+12", "R62 12+36", "L48 0+16", "L50 16+32"},
         {{"eighth triplets", 1}, {"sixteenths", 1}}},
        {"a note shorter than its grid lasts one step", {"R60 0+1"}, {"R60 0+12 released"},
         {{"sixteenths", 1}}},
        {"an end in a beat without onsets off every straight grid falls to sixteenths",
         {"R60 0+55", "R62 96+48"}, {"R60 0+60 released", "R62 96+48"}, {{"sixteenths", 2}}},
    };
    for (const Case& c : cases) {
        BG_NoteList list = ListOf(c.played);
        std::map<std::string, u32> grid;
        BG_Quantiser::Quantise(list, grid);
        EXPECT_EQ(QuantisedText(list), c.quantised) << c.what;
        EXPECT_EQ(grid, c.grid) << c.what;
    }
}

TEST(Quantiser, TheGridOfEveryBeatIsKeptForTheScore)
{
    BG_NoteList list = ListOf({"R60 0+16", "R62 16+16", "R64 32+16", "R65 48+54"}, {3, 16, 144});
    std::map<std::string, u32> grid;
    BG_Quantiser::Quantise(list, grid);
    EXPECT_EQ(list.StepAt(0, kRightHand), 16);
    EXPECT_EQ(list.StepAt(40, kRightHand), 16);
    EXPECT_EQ(list.StepAt(48, kRightHand), 12);
    EXPECT_EQ(list.StepAt(96, kRightHand), 6);  // where only a note ends, off sixteenths
    EXPECT_EQ(list.StepAt(0, kLeftHand), 12);    // no notes: sixteenths
}

}  // namespace
