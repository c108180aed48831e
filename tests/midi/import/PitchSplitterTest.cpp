// One stream of notes divided between the hands by pitch.
#include <gtest/gtest.h>

#include "midi/import/NoteListText.h"
#include "midi/import/PitchSplitter.h"

namespace {

TEST(PitchSplitter, ChordsAndPhrasesStayInOneHand)
{
    struct Case {
        const char* what;
        std::vector<std::string> notes;  // positions in thirds: a quarter is 48
        std::string hands;               // in the order of the notes
        u32 split = 60;
    } cases[] = {
        {"far from the split", {"R72 0+48", "R48 96+48"}, "RL"},
        {"a phrase that dips below middle C over a held bass",
         {"R67 0+48", "R64 48+48", "R59 96+48", "R57 144+48", "R60 192+48", "R43 0+192", "R47 0+192", "R50 0+192"},
         "RRRRRLLL"},
        {"a chord within an octave across the split, after silence", {"R57 0+48", "R60 0+48", "R64 0+48"}, "RRR"},
        {"a chord wider than an octave, divided at its widest gap", {"R45 0+48", "R50 0+48", "R76 0+48"}, "LLR"},
        {"struck within a 48th of a beat is struck together", {"R48 0+48", "R72 3+48"}, "LR"},
        {"a note struck under a held melody note", {"R72 0+192", "R62 48+48"}, "RL"},
        {"a note struck over a held bass", {"R43 0+192", "R58 48+48"}, "LR"},
        {"near the split with no phrase: by its side of the split", {"R58 0+48", "R61 192+48"}, "LR"},
        {"near the split, the hand whose phrase it continues", {"R67 0+48", "R58 48+48"}, "RR"},
        {"near the split in both hands' phrases: the nearer one",
         {"R70 0+48", "R45 0+48", "R57 48+48", "R63 96+48"},
         "RLLR"},
        {"up to a fourth above the split is near it", {"R48 0+48", "R64 48+48"}, "LL"},
        {"a fifth above the split is far from it", {"R48 0+48", "R65 48+48"}, "LR"},
        {"the split given", {"R58 0+48", "R47 192+48"}, "RL", 50},
    };
    for (const Case& c : cases) {
        BG_NoteList list = ListOf(c.notes);
        BG_SplitByPitch(list.mNotes, c.split);
        EXPECT_EQ(HandsText(list), c.hands) << c.what;
    }
}

}  // namespace
