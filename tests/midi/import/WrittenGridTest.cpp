// Notes as a notation program wrote them keep their places; each beat
// takes the grid they lie on, and only places the score cannot hold move.
#include <gtest/gtest.h>

#include "midi/import/NoteListText.h"
#include "midi/import/WrittenGrid.h"

namespace {

TEST(WrittenGrid, WrittenPlacesStayAndChooseEachBeatsGrid)
{
    struct Case {
        const char* what;
        std::vector<std::string> notes;  // exact places in thirds: a quarter is 48
        std::vector<std::string> placed;
        std::vector<std::pair<i64, bool>> beats;  // the right hand's beats: triplet grid or not
        u32 moved = 0;
    } cases[] = {
        {"straight values stay where they are",
         {"R60 0+12", "R62 12+36", "R64 48+3", "R65 51+141"},
         {"R60 0+12", "R62 12+36", "R64 48+3", "R65 51+141"},
         {{0, false}, {48, false}}},
        {"eighth triplets put their beat on a triplet grid",
         {"R60 0+16", "R62 16+16", "R64 32+16", "R65 48+48"},
         {"R60 0+16", "R62 16+16", "R64 32+16", "R65 48+48"},
         {{0, true}, {48, false}}},
        {"an end on a triplet place makes its beat a triplet beat",
         {"R60 0+64", "R62 64+32"},
         {"R60 0+64", "R62 64+32"},
         {{0, false}, {48, true}}},
        {"quintuplet sixteenths move to the coarsest grid that keeps them apart",
         {"R60 0+9.6", "R62 9.6+9.6", "R64 19.2+9.6", "R65 28.8+9.6", "R67 38.4+9.6"},
         {"R60 0+12", "R62 12+6", "R64 18+12", "R65 30+6", "R67 36+12"},
         {{0, false}},
         5},
    };
    for (const Case& c : cases) {
        BG_NoteList list = ListOf(c.notes);
        EXPECT_EQ(BG_GridOfWrittenNotes(list), c.moved) << c.what;
        EXPECT_EQ(QuantisedText(list), c.placed) << c.what;
        for (auto [beat, triplet] : c.beats)
            EXPECT_EQ(BG_IsTripletStep(list.StepAt(beat, kRightHand)), triplet) << c.what << ", beat at " << beat;
    }
}

}  // namespace
