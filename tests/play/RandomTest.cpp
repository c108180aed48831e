#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "play/NoteGenerator.h"
#include "play/PseudoRandom.h"
#include "play/Random.h"
#include "songfile/ErrorOf.h"

namespace {

TEST(PseudoRandom, GivesTheSameSequenceForASeedOnEveryMachine)
{
    BG_PseudoRandom source(1);
    const u32 expected[] = {16838, 5758, 10113, 17515, 31051};
    for (u32 value : expected) {
        EXPECT_EQ(source.Next(), value);
    }
    source.Seed(1);
    EXPECT_EQ(source.Next(), 16838u) << "seeding again starts the sequence again";

    for (u32 i = 0; i < 100000; ++i) {
        ASSERT_LE(source.Next(), BG_PseudoRandom::kMax);
    }
}

TEST(Random, WalksBucketsInOrderAndNewestKeyFirst)
{
    BG_PseudoRandom source(7);
    BG_Random choice(&source);
    // Buckets: 16 -> 1; 0, 5 and 272 (17 x 16) -> 0.
    choice.SetWeight(16, 1);
    choice.SetWeight(0, 2);
    choice.SetWeight(5, 3);
    choice.SetWeight(272, 4);
    choice.SetWeight(0, 2);  // a stored key keeps its place
    EXPECT_EQ(choice.Keys(), (std::vector<u32>{272, 5, 0, 16}));

    // With the walk 272 (4), 5 (3), 0 (2), 16 (1), r = rnd mod 10 picks:
    const u32 keyOfR[10] = {272, 272, 272, 272, 5, 5, 5, 0, 0, 16};
    BG_PseudoRandom probe(7);
    std::set<u32> seen;
    for (int i = 0; i < 200; ++i) {
        const u32 r = probe.Next() % 10;
        seen.insert(r);
        ASSERT_EQ(choice.GetRandom(), keyOfR[r]) << "draw " << i << ", r " << r;
    }
    EXPECT_EQ(seen.size(), 10u) << "every r was tried";
}

TEST(Random, ZeroWeights)
{
    BG_PseudoRandom source(3);
    BG_Random choice(&source);
    choice.SetWeight(7, 0);
    EXPECT_EQ(choice.Count(), 0u);
    EXPECT_EQ(ErrorOf([&] { choice.GetRandom(); }), "BG_Random::GetRandom:\nNo element in BG_Random");

    choice.SetWeight(7, 5);
    choice.SetWeight(7, 0);
    u32 weight = 0;
    ASSERT_EQ(choice.Lookup(7, weight), 1u);
    EXPECT_EQ(weight, 5u) << "weight 0 does not touch a stored key";

    BG_Random keeping(&source);
    keeping.mKeepZero = 1;
    keeping.SetWeight(7, 0);
    EXPECT_EQ(keeping.Count(), 1u);
    EXPECT_EQ(ErrorOf([&] { keeping.GetRandom(); }), "BG_Random::GetRandom:\nAll elements  are 0 in BG_Random");
    keeping.SetWeight(9, 1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(keeping.GetRandom(), 9u) << "a key of weight 0 is never drawn";
    }
    keeping.RemoveAll();
    EXPECT_EQ(keeping.Count(), 0u);
}

TEST(Random, DrawsInProportionToWeight)
{
    BG_PseudoRandom source(12345);
    BG_Random choice(&source);
    choice.SetWeight(0, 1);
    choice.SetWeight(1, 3);
    u32 ones = 0;
    const u32 draws = 40000;
    for (u32 i = 0; i < draws; ++i) {
        ones += choice.GetRandom();
    }
    EXPECT_NEAR(static_cast<double>(ones) / draws, 0.75, 0.01);

    // Two weights of 2^31 must not add up to a total of 0.
    BG_Random heavy(&source);
    heavy.SetWeight(4000000000u, 0x80000000u);  // bucket 6
    heavy.SetWeight(3, 0x80000000u);           // bucket 0, first in the walk
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(heavy.GetRandom(), 3u) << "r < 32768 stays within the first weight";
    }
}

std::set<u32> LineChoiceOf(u32 firstLine, u32 lastLine, u32 pattern)
{
    BG_NoteGenerator generator;
    generator.SetLineRandom(firstLine, lastLine, pattern);
    generator.Build();
    const std::vector<u32> keys = generator.mLineChoice.Keys();
    return {keys.begin(), keys.end()};
}

TEST(NoteGenerator, LinePatternsThinOutWhiteKeys)
{
    struct Case {
        u32 first, last, pattern;
        std::set<u32> pitches;
    };
    const Case cases[] = {
        {35, 35, 0, {60}},                          // one white key
        {35, 39, 0, {60, 62, 64, 65, 67}},          // C to G, no black keys
        {35, 39, 1, {60, 64, 67}},                  // odd lines 35, 37, 39
        {35, 39, 2, {62, 65}},                      // even lines 36, 38
        {36, 40, 3, {64, 67}},                      // odd distance from line 36
        {35, 42, 4, {64, 69}},                      // lines 37 and 40
        {35, 42, 5, {}},                            // unknown pattern
        {0, 2, 0, {0, 2, 4}},                       // the lowest lines
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineChoiceOf(c.first, c.last, c.pattern), c.pitches)
            << "lines " << c.first << " to " << c.last << ", pattern " << c.pattern;
    }
}

TEST(NoteGenerator, RangeErrorsLeaveTheRangeAlone)
{
    BG_NoteGenerator generator;
    generator.SetLineRandom(36, 40, 2);
    EXPECT_EQ(ErrorOf([&] { generator.SetLineRandom(40, 39, 0); }),
              "BG_NoteGenerator::SetLineRandom\nlast line less than first");
    EXPECT_EQ(generator.mLineRange.mLow, 62u);
    EXPECT_EQ(generator.mLineRange.mHigh, 69u);
    EXPECT_EQ(generator.mLineRange.mPattern, 2u);

    generator.SetNameNoteRandom(0, 20);
    EXPECT_EQ(ErrorOf([&] { generator.SetNameNoteRandom(5, 4); }),
              "BG_NoteGenerator::SetNameNoteRandom\nlast note less than first");
    generator.Build();
    const std::vector<u32> names = generator.mNameChoice.Keys();
    EXPECT_EQ(std::set<u32>(names.begin(), names.end()).size(), 21u) << "0 to 20, black keys too";
    EXPECT_EQ(*std::min_element(names.begin(), names.end()), 0u);
    EXPECT_EQ(*std::max_element(names.begin(), names.end()), 20u);
}

TEST(NoteGenerator, GenerateNoteDrawsPitchSpellingAndSecondPitchInOrder)
{
    BG_PseudoRandom source(99);
    BG_NoteGenerator generator(&source);
    BG_MusicNote unbuilt;
    EXPECT_EQ(ErrorOf([&] { generator.GenerateNote(unbuilt); }), "BG_Random::GetRandom:\nNo element in BG_Random")
        << "before Build";

    generator.SetLineRandom(35, 35, 0);
    generator.SetNameNoteRandom(0, 20);
    generator.mLife = 700;
    generator.mDuration = 16;
    generator.mLeft = 1;
    generator.Build();

    // Coins walk key 1 before key 0, so r = 0 means sharp and r = 1 flat;
    // the names walk 15 down to 0 (bucket 0), then 20 down to 16 (bucket 1).
    BG_PseudoRandom probe(99);
    std::set<u32> flats, names;
    for (int i = 0; i < 100; ++i) {
        BG_MusicNote note;
        note.mKeyHeld = note.mDone = note.mFailed = 1;
        generator.GenerateNote(note);
        probe.Next();  // the line choice of one key
        const u32 flat = probe.Next() % 2;
        const u32 r = probe.Next() % 21;
        const u32 name = r < 16 ? 15 - r : 36 - r;
        const u32 secondFlat = probe.Next() % 2;
        ASSERT_EQ(note.mNote, 60u);
        ASSERT_EQ(note.mFlat, flat) << i;
        ASSERT_EQ(note.mSourceNote.mNote, name) << i;
        ASSERT_EQ(note.mSourceNote.mFlat, secondFlat) << i;
        ASSERT_EQ(note.mLife, 700u);
        ASSERT_EQ(note.mDuration, 16u);
        ASSERT_EQ(note.mLeft, 1u);
        ASSERT_EQ(note.mKeyHeld + note.mDone + note.mFailed, 0u);
        flats.insert(flat);
        names.insert(name);
    }
    EXPECT_EQ(flats.size(), 2u);
    EXPECT_GT(names.size(), 15u);
}

}  // namespace
