// A note list turned into a score: chords, rests, ties, triplet brackets,
// stems and spelling, one object a line as the text notation prints it
// (the score keeps the right hand's objects before the left hand's).
#include <gtest/gtest.h>

#include "midi/import/NoteListText.h"
#include "midi/import/ScoreBuilder.h"

namespace {

struct Built {
    std::vector<std::string> objects;
    u32 leftOut = 0;
};

Built Build(BG_NoteList list)
{
    BG_StaffObjectArray score;
    Built built;
    built.leftOut = BG_ScoreBuilder::Build(list, score);
    built.objects = ObjectsText(score);
    return built;
}

TEST(ScoreBuilder, NotesBecomeChordsAndRestsWithTiesAtBarLinesAndTripletBrackets)
{
    const BG_ImportMeter kThreeFour{3, 16, 144};
    struct Case {
        const char* what;
        std::vector<std::string> notes;  // thirds: a quarter is 48
        i64 end;
        std::vector<std::string> objects;
        BG_ImportMeter meter = {};
        std::vector<i64> tripletBeats = {};  // the right hand's beats on eighth triplets
        int sharps = 0;
        u32 leftOut = 0;
    } cases[] = {
        {"a silent hand has a whole rest in each measure; rests show the beat",
         {"R60 0+48"},
         384,
         {"NOTE 60 0 16 0", "REST RIGHT 16 16", "REST RIGHT 32 32", "REST RIGHT 64 64", "REST LEFT 64 0",
          "REST LEFT 64 64"}},
        {"a note across a bar line is tied",
         {"R65 96+144", "R60 240+48"},
         288,
         {"REST RIGHT 32 0", "NOTE 65) 0 16 32", "NOTE 65] 0 32 48", "NOTE 60 0 16 80", "REST LEFT 48 0",
          "REST LEFT 48 48"},
         kThreeFour},
        {"a length no value has is tied inside the measure",
         {"R60 0+60"},
         192,
         {"NOTE 60) 0 16 0", "NOTE 60] 0 4 16", "REST RIGHT 4 20", "REST RIGHT 8 24", "REST RIGHT 32 32",
          "REST LEFT 64 0"}},
        {"notes struck together with one length are a chord",
         {"R60 0+96", "R64 0+96", "R67 0+48", "R60 96+96", "R61 96+96"},
         192,
         {"NOTE 67 0 16 0", "CHORD 60+64 0 32 0", "CHORD 60-61 0 32 32", "REST LEFT 64 0"}},
        {"three notes on two lines: one is left out",
         {"R60 0+192", "R61 0+192", "R62 0+192"},
         192,
         {"CHORD 60+62 0 64 0", "REST LEFT 64 0"},
         {},
         {},
         0,
         1},
        {"stems down above the middle line, flats in a flat key",
         {"R70 0+192", "L48 0+192"},
         192,
         {"NOTE -70 2 64 0", "NOTE 48 3 64 0"},
         {},
         {},
         -1},
        {"a beat on a triplet grid is bracketed, its notes in inner units",
         {"R60 0+16", "R62 16+16", "R64 32+16", "R65 48+144"},
         192,
         {"TRIPLET RIGHT UP 3 24 46 ARC 16 0", "NOTE 60 0 8 0", "NOTE 62 0 8 8", "NOTE 64 0 8 16",
          "TRIPLET_END RIGHT", "NOTE 65 0 48 16", "REST LEFT 64 0"},
         {},
         {0}},
        {"triplet beats are joined where a note runs across",
         {"R60 0+96", "R69 96+32", "R71 128+32", "R72 160+32"},
         192,
         // B4 and C5 lie on and above the middle line: stems down.
         {"NOTE 60 0 32 0", "TRIPLET RIGHT UP 3 48 46 ARC 32 32", "NOTE 69 0 16 0", "NOTE 71 2 16 16",
          "NOTE 72 2 16 32", "TRIPLET_END RIGHT", "REST LEFT 64 0"},
         {},
         {96, 144}},
    };
    for (const Case& c : cases) {
        BG_NoteList list = ListOf(c.notes, c.meter);
        list.mEnd = c.end;
        list.mSharps = c.sharps;
        for (i64 beat : c.tripletBeats) list.mSteps[kRightHand][beat] = 16;
        const Built built = Build(list);
        EXPECT_EQ(built.objects, c.objects) << c.what;
        EXPECT_EQ(built.leftOut, c.leftOut) << c.what;
    }
}

TEST(ScoreBuilder, ClefChangesOctaveMarksAndTheFilesSpellingAndStems)
{
    BG_NoteList list = ListOf({"R61 0+48", "R63 48+48", "R84 96+96", "L66 0+192"});
    list.mEnd = 192;
    list.mNotes[0].mSpelling = BG_ImportSpelling::Flat;  // D flat where the key would write C sharp
    list.mNotes[1].mSpelling = BG_ImportSpelling::Sharp;
    list.mNotes[1].mStem = 0;  // down, as the file draws it
    list.mNotes[3].mStem = 1;
    list.mMarks = {{0, kLeftHand, BG_ImportMark::kClefChange},
                   {96, kRightHand, BG_ImportMark::kOctaveUp},
                   // left open to the end: closed on the last unit
                   {192, kRightHand, BG_ImportMark::kOctaveEnd}};
    BG_StaffObjectArray score;
    BG_ScoreBuilder::Build(list, score);
    EXPECT_EQ(ObjectsText(score),
              (std::vector<std::string>{"NOTE -61 0 16 0", "NOTE 63 2 16 16", "OCTAVE RIGHT UP 32", "NOTE 84 2 32 32",
                                        "OCTAVE_END RIGHT 63", "CLEF LEFT 0", "NOTE 66 3 64 0"}));
    EXPECT_EQ(score.mTactCount, 1u);
}

TEST(ScoreBuilder, TheScoreTakesTheListsNamesTempoMeterAndKey)
{
    BG_NoteList list = ListOf({"R60 0+144"}, {2, 24, 144});
    list.mTitle = "Barcarolle";
    list.mAuthor = "Someone";
    list.mTimeCompression = 47;
    list.mSharps = -2;
    list.mEnd = 144;
    BG_StaffObjectArray score;
    score.mTitle = "what was there before";
    BG_ScoreBuilder::Build(list, score);
    EXPECT_EQ(score.mTitle, "Barcarolle");
    EXPECT_EQ(score.mAuthor, "Someone");
    EXPECT_EQ(score.mTimeCompression, 47u);
    EXPECT_EQ(score.mTaktBitNumber, 2u);
    EXPECT_EQ(score.mBitDuration, 24u);
    EXPECT_EQ(score.mKeyAlterations, 2u);
    EXPECT_EQ(score.mFlats, 1u);
    EXPECT_EQ(score.mTactCount, 1u);
    EXPECT_EQ(ObjectsText(score), (std::vector<std::string>{"NOTE 60 0 48 0", "REST LEFT 48 0"}));
}

}  // namespace
