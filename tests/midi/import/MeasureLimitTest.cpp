// The measures a score holds: notes after them dropped, notes past their
// end cut, and the song's end.
#include <gtest/gtest.h>

#include "midi/import/MeasureLimit.h"
#include "midi/import/NoteListText.h"

namespace {

TEST(MeasureLimit, NotesPastTheLastMeasureAreDroppedOrCutAndTheEndIsAWholeMeasure)
{
    struct Case {
        std::vector<std::string> notes;  // 4/4: a measure is 192 thirds
        std::vector<std::string> kept;
        u32 dropped, cut;
        i64 end;
    } cases[] = {
        {{}, {}, 0, 0, 192},  // at least one measure
        {{"R60 0+48"}, {"R60 0+48"}, 0, 0, 192},
        {{"R60 0+200"}, {"R60 0+200"}, 0, 0, 384},
        {{"R60 0+192", "L48 192+0"}, {"R60 0+192", "L48 192+0"}, 0, 0, 192},
        {{"R60 300+100", "R62 384+48", "L40 500+48"}, {"R60 300+84"}, 2, 1, 384},
    };
    for (const Case& c : cases) {
        BG_NoteList list = ListOf(c.notes);
        const BG_MeasureLimit limit = BG_LimitMeasures(list, 2);
        EXPECT_EQ(QuantisedText(list), c.kept) << c.notes.size();
        EXPECT_EQ(limit.mDropped, c.dropped) << c.notes.size();
        EXPECT_EQ(limit.mCut, c.cut) << c.notes.size();
        EXPECT_EQ(list.mEnd, c.end) << c.notes.size();
        EXPECT_EQ(list.KeptNotes(), c.kept.size());
    }
}

}  // namespace
