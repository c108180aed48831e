// The tune line to the right hand and the bass line to the left, from the
// notes of all parts together.
#include <gtest/gtest.h>

#include "midi/import/LineSplitter.h"
#include "midi/import/NoteListText.h"

namespace {

// The hands in list order, "-" for a note left out.
std::string HandsOrLeftOut(const BG_NoteList& list)
{
    std::string hands;
    for (const BG_ImportNote& note : list.mNotes) hands += note.mDropped ? '-' : note.mHand == kLeftHand ? 'L' : 'R';
    return hands;
}

TEST(LineSplitter, TheTuneIsTheRightHandsTheBassTheLeftsAndAHandPlaysWhatItCan)
{
    struct Case {
        const char* what;
        std::vector<std::string> played;  // the hand written is ignored
        const char* hands;
        u32 outOfReach, tooMany;
    } cases[] = {
        {"top right, bottom left, the middle to the nearer line",
         {"R48 0+48", "R55 0+48", "R60 0+48", "R64 0+48", "R72 0+48"}, "LLRRR", 0, 0},
        {"a note two octaves from both lines is out of reach", {"R36 0+48", "R60 0+48", "R84 0+48"}, "L-R", 1, 0},
        {"four notes a hand, its outer ones kept",
         {"R40 0+48", "R72 0+48", "R74 0+48", "R76 0+48", "R77 0+48", "R79 0+48"}, "LR-RRR", 0, 1},
        {"a doubled note is one pitch of the onset", {"R48 0+48", "R72 0+48", "R72 0+48"}, "LRR", 0, 0},
        // Over a held bass a note alone continues the tune; under a held
        // tune note, the bass.
        {"alone over and under held notes", {"R43 0+96", "R67 0+48", "R69 48+48", "R72 96+96", "R45 144+48"},
         "LRRRL", 0, 0},
        // Over a bass held from before, more than an octave below, notes
        // struck together are all the right hand's.
        {"notes struck over a held bass", {"R36 0+192", "R72 0+48", "R64 48+48", "R67 48+48", "R40 96+48", "R60 96+48"},
         "LRRRLR", 0, 0},
        {"alone between the lines: the right hand's unless clearly nearer the left's",
         {"R48 0+24", "R72 0+24", "R62 24+24"}, "LRR", 0, 0},
        {"alone between the lines, a fifth from the bass", {"R48 0+24", "R72 0+24", "R57 24+24"}, "LRL", 0, 0},
        {"alone with nothing to continue: the right hand from G3", {"R57 0+24", "R50 200+24"}, "RL", 0, 0},
        {"a phrase goes on in its hand below G3", {"R60 0+24", "R55 24+24", "R52 48+24"}, "RRR", 0, 0},
    };
    for (const Case& c : cases) {
        BG_NoteList list = ListOf(c.played);
        const BG_LineSplit split = BG_LineSplitter::Split(list.mNotes, 60);
        EXPECT_EQ(HandsOrLeftOut(list), c.hands) << c.what;
        EXPECT_EQ(split.mOutOfReach, c.outOfReach) << c.what;
        EXPECT_EQ(split.mTooMany, c.tooMany) << c.what;
    }
}

TEST(LineSplitter, AHandLetsGoWhereItStrikesNext)
{
    // A pad held over the melody's next notes is let go there; the bass
    // held under them keeps its length.
    BG_NoteList list = ListOf({"R40 0+192", "R76 0+192", "R72 48+48", "R74 96+96"});
    BG_LineSplitter::Split(list.mNotes, 60);
    EXPECT_EQ(HandsOrLeftOut(list), "LRRR");
    EXPECT_DOUBLE_EQ(list.mNotes[0].mEnd, 192);
    EXPECT_DOUBLE_EQ(list.mNotes[1].mEnd, 48);
    EXPECT_DOUBLE_EQ(list.mNotes[2].mEnd, 96);
}

TEST(LineSplitter, TheSharesOfTheLinesAPartStrikes)
{
    // Three onsets: the first part has the top of two and the bottom of one.
    BG_NoteList list = ListOf({"R72 0+48", "R48 0+48", "R74 48+48", "R50 48+48", "R40 96+48", "R76 96+48"});
    const std::vector<bool> first = {true, false, true, false, true, false};
    const BG_LineSplitter::Shares shares = BG_LineSplitter::LineShares(list.mNotes, first);
    EXPECT_DOUBLE_EQ(shares.mTune, 2.0 / 3);
    EXPECT_DOUBLE_EQ(shares.mBass, 1.0 / 3);
}

}  // namespace
