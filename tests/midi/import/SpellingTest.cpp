// Which black keys are flats, and a chord's notes on lines of their own.
#include <gtest/gtest.h>

#include "midi/import/Spelling.h"
#include "score/Note.h"

namespace {

TEST(Spelling, BlackKeysAreSpelledByTheKey)
{
    struct Case {
        u32 pitch;
        int sharps;
        u32 flat;
    } cases[] = {
        {60, 0, 0},  {61, 0, 0},  {63, 0, 1},  {66, 0, 0}, {68, 0, 0}, {70, 0, 1},  // C# Eb F# G# Bb
        {61, -1, 1}, {66, -3, 1}, {63, 2, 0},  {70, 5, 0},                           // by the key
        {64, -3, 0}, {71, 4, 0},                                                     // white keys
    };
    for (const Case& c : cases) EXPECT_EQ(BG_Spelling::FlatFor(c.pitch, c.sharps), c.flat) << c.pitch << " " << c.sharps;
}

TEST(Spelling, NotesStruckTogetherStandOnLinesOfTheirOwn)
{
    struct Case {
        std::vector<u8> pitches;  // low to high
        int sharps;
        std::vector<u8> taken;  // pitches (as spelled by the key) already at this moment
        const char* spelled;    // pitch, "b" for a flat
    } cases[] = {
        {{60, 64, 67}, 0, {}, "60 64 67"},
        {{60, 61}, 0, {}, "60 61b"},         // C sharp would stand on C's line: D flat
        {{62, 63}, 2, {}, "62 63b"},         // D sharp on D's line: E flat
        {{61, 63}, -2, {}, "61b 63b"},
        {{60, 61, 62}, 0, {}, "60 62"},      // no spelling separates three: C# is left out
        {{63, 64}, 0, {}, "63 64"},          // E flat would take E's line: D sharp, and E is kept
        {{70, 71}, 0, {}, "70 71"},          // likewise B flat and B: A sharp
        {{63, 64}, -3, {}, "63 64"},
        {{63}, 0, {64}, "63"},               // E flat on the line of an E struck with it: D sharp
        {{64}, 0, {64}, ""},
    };
    for (const Case& c : cases) {
        std::set<u32> lines;
        for (u8 pitch : c.taken) lines.insert(BG_Note::LineOf(pitch, BG_Spelling::FlatFor(pitch, c.sharps)));
        const std::vector<BG_SpelledNote> spelled = BG_Spelling::SpellChord(c.pitches, c.sharps, lines);
        std::string text;
        for (const BG_SpelledNote& note : spelled)
            text += (text.empty() ? "" : " ") + std::to_string(note.mPitch) + (note.mFlat ? "b" : "");
        EXPECT_EQ(text, c.spelled) << c.pitches.size() << " notes from " << unsigned(c.pitches[0]);
        // The lines now taken are the notes' own too.
        EXPECT_EQ(lines.size(), c.taken.size() + spelled.size()) << c.spelled;
    }
}

}  // namespace
