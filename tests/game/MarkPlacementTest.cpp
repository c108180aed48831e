// A mark beside the notes to play: moved along the staff only when it would
// cover one, to the passed side unless the clef is there.
#include <gtest/gtest.h>

#include <vector>

#include "game/MarkPlacement.h"

namespace {

TEST(MarkPlacement, AMarkStandsBesideTheNoteItWouldCover)
{
    // Notes 2 wide and high at along 10; a mark 2.4 wide.
    const std::vector<BG_PlacedBox> notes = {{10.0f, 5.0f, 2.0f, 2.0f}, {10.0f, 9.0f, 2.0f, 2.0f}};
    struct Case {
        const char* mName;
        BG_PlacedBox mMark;
        float mFirst;
        float mAlong;
    };
    // Half the mark's figure and half the note: 0.96 + 1, and a tenth more.
    const float beside = 1.1f * (0.5f * 0.8f * 2.4f + 1.0f);
    const std::vector<Case> cases = {
        {"on the note: to the passed side", {10.0f, 5.5f, 2.4f, 2.4f}, 0.0f, 10.0f - beside},
        {"on the second note of a chord", {10.0f, 8.0f, 2.4f, 2.4f}, 0.0f, 10.0f - beside},
        {"a line apart across: stays", {10.0f, 7.0f, 2.4f, 2.4f}, 0.0f, 10.0f},
        {"already beside: stays", {12.2f, 5.0f, 2.4f, 2.4f}, 0.0f, 12.2f},
        {"the clef on the passed side: the other side", {10.0f, 5.0f, 2.4f, 2.4f}, 8.0f, 10.0f + beside},
        {"just room before the note", {10.0f, 5.0f, 2.4f, 2.4f}, 10.0f - beside - 1.2f, 10.0f - beside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        EXPECT_FLOAT_EQ(BG_AlongBesideNotes(c.mMark, notes, c.mFirst), c.mAlong);
    }
    EXPECT_FLOAT_EQ(BG_AlongBesideNotes({10.0f, 5.0f, 2.4f, 2.4f}, {}, 0.0f), 10.0f) << "no notes to keep clear of";
}

}  // namespace
