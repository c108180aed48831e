// The key estimated from the notes, and the names of keys and signatures.
#include <gtest/gtest.h>

#include "midi/import/KeyEstimator.h"

namespace {

// A quarter note for each pitch, one after the other.
std::vector<BG_ImportNote> NotesOf(const std::vector<int>& pitches)
{
    std::vector<BG_ImportNote> notes;
    i64 at = 0;
    for (int pitch : pitches) {
        BG_ImportNote note;
        note.mPitch = u8(pitch);
        note.mQStart = at;
        note.mQEnd = at += 48;
        notes.push_back(note);
    }
    return notes;
}

TEST(KeyEstimator, AScaleGivesItsKey)
{
    struct Case {
        std::vector<int> pitches;
        const char* name;
        int sharps;
    } cases[] = {
        {{60, 62, 64, 65, 67, 69, 71, 72}, "C major", 0},
        {{67, 69, 71, 72, 74, 76, 78, 79}, "G major", 1},
        {{65, 67, 69, 70, 72, 74, 76, 77}, "F major", -1},
        {{63, 65, 67, 68, 70, 72, 74, 75}, "Eb major", -3},
        {{64, 66, 68, 69, 71, 73, 75, 76}, "E major", 4},
        {{66, 68, 70, 71, 73, 75, 77, 78}, "F# major", 6},
        // Harmonic minor scales.
        {{69, 71, 72, 74, 76, 77, 80, 81}, "A minor", 0},
        {{62, 64, 65, 67, 69, 70, 73, 74}, "D minor", -1},
        {{71, 73, 74, 76, 78, 79, 82, 83}, "B minor", 2},
        {{}, "C major", 0},  // nothing sounds
    };
    for (const Case& c : cases) {
        const BG_ImportKey key = BG_EstimateKey(NotesOf(c.pitches));
        EXPECT_EQ(key.mName, c.name);
        EXPECT_EQ(key.mSharps, c.sharps) << c.name;
    }
}

TEST(KeyEstimator, LongNotesWeighMoreAndDroppedNotesNotAtAll)
{
    // G major, with a long B flat and E flat left out.
    std::vector<BG_ImportNote> notes = NotesOf({67, 69, 71, 72, 74, 76, 78, 79, 70, 63});
    notes[8].mQEnd = notes[9].mQEnd = notes[8].mQStart + 48 * 16;
    notes[8].mDropped = notes[9].mDropped = true;
    EXPECT_EQ(BG_EstimateKey(notes).mName, "G major");
    notes[8].mDropped = notes[9].mDropped = false;
    EXPECT_NE(BG_EstimateKey(notes).mName, "G major");
    // A C major arpeggio held long against a quick passing F sharp.
    std::vector<BG_ImportNote> held = NotesOf({60, 64, 67, 66});
    for (int i = 0; i < 3; ++i) held[std::size_t(i)].mQEnd += 48 * 8;
    EXPECT_EQ(BG_EstimateKey(held).mName, "C major");
}

TEST(KeyEstimator, KeysAndSignaturesAreNamed)
{
    struct Case {
        int sharps;
        bool minor;
        const char* name;
        const char* signature;
    } cases[] = {
        {0, false, "C major", "no sharps or flats"}, {0, true, "A minor", "no sharps or flats"},
        {1, false, "G major", "1 sharp"},           {1, true, "E minor", "1 sharp"},
        {-1, false, "F major", "1 flat"},           {-3, false, "Eb major", "3 flats"},
        {4, true, "C# minor", "4 sharps"},          {-7, false, "Cb major", "7 flats"},
        {7, true, "A# minor", "7 sharps"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BG_KeyName(c.sharps, c.minor), c.name);
        EXPECT_EQ(BG_KeySignatureText(c.sharps), c.signature) << c.sharps;
    }
}

}  // namespace
