// Overlaps and gaps of one hand's notes as played, not as written.
#include <gtest/gtest.h>

#include "midi/import/NoteListText.h"
#include "midi/import/OverlapTrimmer.h"

namespace {

TEST(OverlapTrimmer, PlayedOverlapsAndGapsCloseWrittenOnesStay)
{
    struct Case {
        const char* what;
        std::vector<std::string> notes;  // a quarter is 48
        std::vector<std::string> trimmed;
        u32 duplicates = 0;
    } cases[] = {
        {"a key struck again ends its earlier sound", {"R60 0+96", "R60 48+48"}, {"R60 0+48", "R60 48+48"}},
        {"a key struck twice at once sounds once, the longer", {"R60 0+48", "R60 0+96"}, {"R60 0+96"}, 1},
        {"held a little into the next onset: legato", {"R60 0+60", "R62 48+48"}, {"R60 0+48", "R62 48+48"}},
        {"held long under the next note", {"R60 0+96", "R64 48+48"}, {"R60 0+96", "R64 48+48"}},
        {"a key let go a little early lasts to the next onset",
         {"R60 0+40 released", "R62 48+48"},
         {"R60 0+48 released", "R62 48+48"}},
        {"a key let go long before the next onset", {"R60 0+24 released", "R62 48+48"},
         {"R60 0+24 released", "R62 48+48"}},
        {"a written gap stays", {"R60 0+40", "R62 48+48"}, {"R60 0+40", "R62 48+48"}},
        {"the next onset is the hand's own", {"R60 0+60", "L48 48+48"}, {"R60 0+60", "L48 48+48"}},
        {"the last note keeps its length", {"R60 0+40 released"}, {"R60 0+40 released"}},
    };
    for (const Case& c : cases) {
        BG_NoteList list = ListOf(c.notes);
        EXPECT_EQ(BG_TrimOverlaps(list), c.duplicates) << c.what;
        EXPECT_EQ(QuantisedText(list), c.trimmed) << c.what;
    }
}

TEST(OverlapTrimmer, WrittenNotesLoseOnlyWhatAKeyStruckAgainCannotHold)
{
    BG_NoteList list = ListOf({"R60 0+96", "R60 48+48", "R64 48+60", "R67 96+48", "R67 96+24", "R72 0+40"});
    EXPECT_EQ(BG_EndRestruckKeys(list), 1u);
    EXPECT_EQ(QuantisedText(list), (std::vector<std::string>{"R60 0+48", "R60 48+48", "R64 48+60", "R67 96+48",
                                                              "R72 0+40"}));
}

}  // namespace
