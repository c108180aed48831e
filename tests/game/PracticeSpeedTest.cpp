// The playing speed: the time compression it gives, its steps, a laid-out
// score timed anew and laid out again, and the speeds kept per song.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Error.h"
#include "game/PracticeSpeed.h"
#include "score/MusicNote.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

TEST(PracticeSpeed, CompressionIsTheNearestWholeMillisecondAndNeverZero)
{
    struct Case {
        u32 song, percent, expected;
    };
    for (const Case& c : {Case{62, 100, 62}, Case{62, 50, 124}, Case{62, 40, 155}, Case{62, 150, 41},
                          Case{31, 70, 44}, Case{1, 150, 1}, Case{0xFFFFFFFF, 40, 0xFFFFFFFF}}) {
        EXPECT_EQ(BG_PracticeSpeed::Compression(c.song, c.percent), c.expected) << c.song << " at " << c.percent;
    }
    EXPECT_EQ(BG_PracticeSpeed::Step(100, -1), 90u);
    EXPECT_EQ(BG_PracticeSpeed::Step(40, -1), 40u);
    EXPECT_EQ(BG_PracticeSpeed::Step(150, 1), 150u);
}

// Two measures with a chord; one note is marked to toggle its shift, which
// the layout flips each time it runs.
class Retime : public ::testing::Test {
protected:
    void SetUp() override
    {
        BG_TextStaffObjectFile reader;
        reader.ReadText("song.msc",
                        "TITLE T\nAUTHOR A\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
                        "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 32 32\nNOTE 48 1 64 0\nNOTE 50 1 64 64\n",
                        mScore);
        for (BG_StaffObject* object : static_cast<BG_StaffObjectList&>(mScore)) {
            if (object->IsNote() && static_cast<BG_MusicNote*>(object)->mNote == 62) {
                static_cast<BG_MusicNote*>(object)->mToggleShift = 1;
            }
        }
        mScore.Rebuild();
        mScore.ArrangeObjects();
        mScore.CountPlayableNotes();
    }
    struct Look {
        std::vector<u32> times, shifted;
        u32 tacts, lowLeft, highRight, playable;
        bool operator==(const Look&) const = default;
    };
    Look Take()
    {
        Look look{{}, {}, 0, mScore.mLowLeftShifted, mScore.mHighRightShifted, mScore.mPlayableNotes};
        for (const BG_StaffObjectList& list : mScore.mStateLists) {
            for (const BG_StaffObject* object : list) {
                look.tacts += object->mType == kTactType ? 1 : 0;
                if (object->IsNote()) {
                    look.times.push_back(object->mTime);
                    look.shifted.push_back(static_cast<const BG_MusicNote*>(object)->mShifted);
                }
            }
        }
        return look;
    }
    BG_StaffObjectArray mScore;
};

// Every shipped song (octave marks, triplets, clef changes) slowed down,
// sped up and brought back lays out as it did at first.
TEST_F(Retime, EveryShippedSongComesBackTheSameFromTheOtherSpeeds)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    ASSERT_NE(stage, nullptr);
    u32 songs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(stage) / "Songs")) {
        if (entry.path().extension() != ".kvs") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        mScore.Clear();
        BG_BinStaffObjectFile().Read(entry.path().string(), mScore);
        mScore.Rebuild();
        mScore.ArrangeObjects();
        mScore.CountPlayableNotes();
        const u32 k = mScore.mTimeCompression;
        const Look before = Take();
        for (const u32 percent : {40u, 150u, 100u}) {
            BG_PracticeSpeed::Retime(mScore, BG_PracticeSpeed::Compression(k, percent));
        }
        mScore.SetTime(0);
        EXPECT_EQ(Take(), before);
        ++songs;
    }
    EXPECT_GT(songs, 10u);
}

TEST_F(Retime, HalfSpeedDoublesEveryTimeKeepsThePlaceAndTheLayoutComesBackTheSame)
{
    const u32 k = mScore.mTimeCompression;
    const Look before = Take();
    ASSERT_EQ(before.tacts, 4u) << "two measures on each staff";
    ASSERT_EQ(before.playable, 5u);
    mScore.SetTime(16 * k);

    BG_PracticeSpeed::Retime(mScore, 2 * k);
    EXPECT_EQ(mScore.mTime, 32 * k) << "the same place in the song";
    EXPECT_EQ(mScore.EndTime(), 128 * 2 * k);
    const Look slow = Take();
    EXPECT_EQ(slow.tacts, before.tacts);
    EXPECT_EQ(slow.shifted, before.shifted);
    EXPECT_EQ(slow.playable, before.playable);

    mScore.SetTime(0);
    BG_PracticeSpeed::Retime(mScore, k);
    mScore.SetTime(0);
    EXPECT_EQ(Take(), before);
}

TEST_F(Retime, ATempoTheSongCannotTakeLeavesItLaidOutAtItsOwn)
{
    const Look before = Take();
    EXPECT_THROW(BG_PracticeSpeed::Retime(mScore, 0xFFFFFFFF), BG_Error);
    mScore.SetTime(0);
    EXPECT_EQ(Take(), before);
}

TEST(PracticeSpeedSongs, KeptPerSongAndReadBackPastLinesThatDoNotParse)
{
    BG_PracticeSpeed speeds;
    speeds.SetSongSpeed("Book", "Song", 70);
    speeds.SetSongSpeed("", "Line\nbreak", 140);
    speeds.SetSongSpeed("Book", "Other", 100);
    EXPECT_EQ(speeds.SongSpeed("Book", "Song"), 70u);
    EXPECT_EQ(speeds.SongSpeed("", "Line\nbreak"), 140u);
    EXPECT_EQ(speeds.SongSpeed("Book", "Other"), 100u);
    EXPECT_EQ(speeds.SongSpeed("Other Book", "Song"), 100u);

    BG_PracticeSpeed read;
    read.Parse(speeds.Serialize() + "75\tBook\tOdd\n999\tBook\tBig\nno tabs\n60\tBook\n");
    EXPECT_EQ(read.Serialize(), speeds.Serialize());
    speeds.SetSongSpeed("Book", "Song", 100);
    EXPECT_EQ(speeds.SongSpeed("Book", "Song"), 100u) << "100 forgets";

    BG_PracticeSpeed many;
    for (u32 i = 0; i <= BG_PracticeSpeed::kKeptSongs; ++i) {
        many.SetSongSpeed("Book", std::to_string(i), 50);
    }
    EXPECT_EQ(many.SongSpeed("Book", "0"), 100u) << "the oldest goes";
    EXPECT_EQ(many.SongSpeed("Book", std::to_string(BG_PracticeSpeed::kKeptSongs)), 50u);
}

}  // namespace
