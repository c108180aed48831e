#include <gtest/gtest.h>

#include <vector>

#include "ScoreBuilder.h"

namespace {

// A score at 10 ms per unit (a quarter note of 16 units lasts 160 ms).
class ScoreTest : public ::testing::Test {
protected:
    ScoreTest() { score.SetTimeCompression(10); }

    BG_MusicNote* FirstNoteOf(BG_MusicNoteAccord* chord) { return chord->LowestNote(); }

    void MarkDueNotesDone()
    {
        for (BG_StaffObject* object : score.mStateLists[kStateDue]) {
            if (object->IsNote()) {
                static_cast<BG_StaffNote*>(object)->mDone = 1;
            }
        }
    }

    BG_StaffObjectArray score;
};

}  // namespace

TEST(StaffObjectArray, ConstructedAsAfterClear)
{
    BG_StaffObjectArray score;
    EXPECT_EQ(score.mStateTimes, (std::vector<u32>{0xFFFFFFFF, 6000, 5000, 0, 1, 1001}));
    EXPECT_EQ(score.StateInterval(kStateDue), 1u);
    EXPECT_EQ(score.mTimeCompression, 1u);
    EXPECT_EQ(score.mBitDuration, 1u);
    EXPECT_EQ(score.mTaktBitNumber, 4u);
    EXPECT_EQ(score.mHandMode, 3u);
    EXPECT_EQ(score.mSongEnd, 0xFFFFFFFFu);
    EXPECT_EQ(score.mFinished, 1u);
    EXPECT_EQ(score.mShowTactNumber, 2u);
    EXPECT_EQ(score.mPageSpan, 8u);
    EXPECT_EQ(score.mTactCount, 1u);
    EXPECT_EQ(score.mStop, 1u);
    EXPECT_EQ(score.mStartLimit.mLocation, 0u);
    EXPECT_EQ(score.mEndLimit.mLocation, 0xFFFFFFFFu);
    EXPECT_EQ(score.EndTime(), 0xFFFFFFFFu);
    EXPECT_EQ(score.mLowLeft, 24u);
    EXPECT_EQ(score.mHighRightShifted, 47u);
    EXPECT_FLOAT_EQ(score.mMinNoteLength, 8.0f);
}

TEST(StaffObjectArray, SetterErrors)
{
    BG_StaffObjectArray score;
    EXPECT_EQ(ErrorOf([&] { score.SetShowTactNumber(0); }), "BG_StaffObjectArray::SetShowTactNumber/nTact number is 0");
    EXPECT_EQ(ErrorOf([&] { score.SetTimeCompression(0); }),
              "BG_StaffObjectArray::SetTimeCompression: zero time compression");
    EXPECT_EQ(ErrorOf([&] { score.SetBitDuration(0); }), "BG_StaffObjectArray::SetBitDuration: zero bit duration");
    EXPECT_EQ(ErrorOf([&] { score.SetTaktBitNumber(0); }),
              "BG_StaffObjectArray::SetTaktBitNumber: zero tact bit number");
    EXPECT_EQ(ErrorOf([&] { score.SetBitsPerMinute(0); }),
              "BG_StaffObjectArray::SetTaktBitNumber: Zero bits per minute");
    EXPECT_EQ(ErrorOf([&] { score.SetKeyAlterations(8, 1); }),
              "BG_StaffObjectArray::SetKeyAlterations: Number of key alterations is more than 7");
    score.mTimeCompression = 0;
    EXPECT_EQ(ErrorOf([&] { score.CurrentLocation(); }), "BG_StaffObjectArray::CurrentLocation:\n Zero time compression");
}

TEST(StaffObjectArray, BeatsPerMinuteNeverDividesByZero)
{
    struct Case {
        u32 beat;
        u32 bpm;
        u32 compression;
        u32 answered;
    };
    const Case cases[] = {
        {16, 120, 31, 120},
        {16, 5000, 1, 3750},
        {16, 1, 3750, 1},
        // 16 × 2^28 and 2^16 × 2^16 are 0 in 32 bits.
        {16, 1u << 28, 1, 3750},
        {1u << 16, 1u << 16, 1, 1},
        {0xFFFFFFFF, 0xFFFFFFFF, 1, 1},
    };
    for (const Case& c : cases) {
        BG_StaffObjectArray score;
        score.SetBitDuration(c.beat);
        score.SetBitsPerMinute(c.bpm);
        EXPECT_EQ(score.mTimeCompression, c.compression) << c.beat << " x " << c.bpm;
        EXPECT_EQ(score.BitsPerMinute(), c.answered) << c.beat << " x " << c.bpm;
    }
    BG_StaffObjectArray score;
    score.SetBitDuration(1u << 16);
    score.SetTimeCompression(1u << 16);
    EXPECT_EQ(score.BitsPerMinute(), 1u);
}

TEST_F(ScoreTest, ChordTimesAndRunIntervalLandsAndHalts)
{
    BG_MusicNoteAccord* chord = AddChord(score, 32, 16, 0, {{60}, {64}});
    AddRest(score, 256, 64, 0);
    score.Rebuild();
    EXPECT_EQ(chord->mTime, 320u);
    EXPECT_EQ(chord->mLife, 160u);
    EXPECT_EQ(FirstNoteOf(chord)->mTime, 320u);
    EXPECT_EQ(score.mSongEnd, 320u);
    EXPECT_EQ(score.EndTime(), 3200u);
    score.Start();
    EXPECT_EQ(score.mFinished, 0u);

    EXPECT_EQ(score.RunInterval(1000), 1u);
    EXPECT_EQ(score.mTime, 320u) << "stops where the chord became due";
    EXPECT_EQ(score.mStateLists[kStateDue].Count(), 2u);
    EXPECT_EQ(score.RunInterval(1000), 1u);
    EXPECT_EQ(score.mTime, 480u) << "halts on the due state's last millisecond";
    EXPECT_EQ(score.RunInterval(16), 1u);
    EXPECT_EQ(score.mTime, 480u) << "waits while the notes are not done";
    EXPECT_EQ(FirstNoteOf(chord)->mState, kStateDue);
    EXPECT_FLOAT_EQ(FirstNoteOf(chord)->mPosition, 1.0f);

    MarkDueNotesDone();
    EXPECT_EQ(score.RunInterval(1000), 1u);
    EXPECT_EQ(score.mTime, 1480u) << "runs on by the full step once the notes are done";
    EXPECT_EQ(FirstNoteOf(chord)->mState, kStateJustPassed) << "its last millisecond";

    // The rest (due at 2560) is not a note: the score lands on it and goes on.
    EXPECT_EQ(score.RunInterval(2000), 1u);
    EXPECT_EQ(score.mTime, 2560u);
    EXPECT_EQ(score.RunInterval(2000), 1u);
    EXPECT_EQ(score.mTime, 3200u) << "never beyond the end limit";
    EXPECT_EQ(score.IsFinished(), 1u);
    EXPECT_EQ(score.RunInterval(16), 0u);
    EXPECT_EQ(score.mTime, 3200u);
}

TEST_F(ScoreTest, StoppedScoreDoesNotRun)
{
    AddChord(score, 0, 16, 0, {{60}});
    score.Rebuild();
    EXPECT_EQ(score.RunInterval(100), 0u);
    EXPECT_EQ(score.mTime, 0u);
}

TEST_F(ScoreTest, JumpSetsNoteFlagsByState)
{
    score.SetBitDuration(16);  // a beat of 160 ms
    BG_MusicNoteAccord* passed = AddChord(score, 0, 16, 0, {{60}});
    BG_MusicNoteAccord* due = AddChord(score, 64, 32, 0, {{62}});
    BG_MusicNoteAccord* ahead = AddChord(score, 512, 16, 0, {{64}});
    score.Rebuild();
    EXPECT_FLOAT_EQ(FirstNoteOf(due)->mHoldPosition, 0.5f) << "a half note passes in its last beat";
    FirstNoteOf(ahead)->mDone = 1;
    FirstNoteOf(passed)->mFailed = 1;
    score.SetHandMode(0);
    score.SetTime(740);
    EXPECT_EQ(FirstNoteOf(passed)->mState, kStateJustPassed);
    EXPECT_EQ(FirstNoteOf(passed)->mDone, 1u);
    EXPECT_EQ(FirstNoteOf(passed)->mFailed, 0u);
    EXPECT_EQ(FirstNoteOf(ahead)->mState, kStateClose);
    EXPECT_EQ(FirstNoteOf(ahead)->mDone, 0u);
    EXPECT_EQ(FirstNoteOf(due)->mState, kStateDue);
    EXPECT_EQ(FirstNoteOf(due)->mDone, 0u) << "before its hold point";
    EXPECT_EQ(FirstNoteOf(due)->mKeyHeld, 1u) << "automatic notes are held";
    score.SetTime(900);
    EXPECT_EQ(FirstNoteOf(due)->mDone, 1u) << "beyond its hold point";
}

TEST_F(ScoreTest, TimeCompressionRescalesTheCurrentTime)
{
    AddChord(score, 0, 64, 0, {{60}});
    AddChord(score, 64, 64, 0, {{60}});
    score.Rebuild();
    score.SetTime(300);
    score.SetTimeCompression(30);
    EXPECT_EQ(score.mTime, 900u);
    score.SetTimeCompression(10);
    EXPECT_EQ(score.mTime, 300u) << "a smaller compression must not reset the time to 0";
    score.SetTimeCompression(7);
    EXPECT_EQ(score.mTime, 210u);
}

TEST_F(ScoreTest, TripletContentsCountInInnerUnits)
{
    BG_TriolObject* triol = AddTriol(score, 32, 16, 24, 0, 0);
    BG_MusicNoteAccord* first = AddChord(score, 0, 8, 0, {{74}});
    BG_MusicNoteAccord* second = AddChord(score, 8, 8, 0, {{76}});
    BG_MusicNoteAccord* third = AddChord(score, 16, 8, 0, {{77}});
    AddTriol(score, 32, 16, 24, 0, 1);
    score.Rebuild();
    EXPECT_EQ(triol->mTime, 320u);
    EXPECT_EQ(triol->mArcLength, 133u);
    EXPECT_EQ(first->mTime, 320u);
    EXPECT_EQ(first->mLife, 53u);
    EXPECT_EQ(second->mTime, 373u);
    EXPECT_EQ(second->mLife, 53u);
    EXPECT_EQ(third->mTime, 426u);
    EXPECT_EQ(third->mLife, 54u);
    EXPECT_EQ(FirstNoteOf(third)->mHoldPosition, 0.0f);
    EXPECT_EQ(score.mSongEnd, 48u) << "triplet contents do not move the song end";
}

TEST_F(ScoreTest, TripletNesting)
{
    // One open triplet per staff at a time; the two staves are independent.
    AddTriol(score, 0, 16, 24, 0, 0);
    AddTriol(score, 0, 16, 24, 1, 0);
    AddTriol(score, 0, 16, 24, 1, 1);
    AddTriol(score, 0, 16, 24, 0, 1);
    score.Rebuild();

    for (const u32 left : {0u, 1u}) {
        BG_StaffObjectArray nested;
        AddTriol(nested, 0, 16, 24, left, 0);
        AddTriol(nested, 8, 16, 24, left, 0);
        EXPECT_EQ(ErrorOf([&] { nested.Rebuild(); }),
                  left ? "BG_StaffObjectArray::AdjustAllObjectTime:\nLeft triol inside another triol"
                       : "BG_StaffObjectArray::AdjustAllObjectTime:\nRight triol inside another triol");
        BG_StaffObjectArray unopened;
        AddTriol(unopened, 0, 16, 24, left, 1);
        EXPECT_EQ(ErrorOf([&] { unopened.Rebuild(); }),
                  left ? "BG_StaffObjectArray::SetAllObjectTime:\nLeft end triol without triol"
                       : "BG_StaffObjectArray::SetAllObjectTime:\nRight end triol without triol");
    }
    BG_StaffObjectArray zeroInner;
    BG_TriolObject* triol = AddTriol(zeroInner, 0, 16, 24, 0, 0);
    AddChord(zeroInner, 0, 8, 0, {{60}});
    triol->mInnerDuration = 0;
    EXPECT_EQ(ErrorOf([&] { zeroInner.Rebuild(); }), "BG_StaffObjectArray::SetStaffObjectTime:\nInner triol duration = 0");
}

TEST_F(ScoreTest, SongEndOfAScoreFilledInCode)
{
    // Not filled by the binary reader: the end must still be the real one.
    AddChord(score, 0, 16, 1, {{48}});
    AddChord(score, 64, 16, 0, {{60}});
    score.Rebuild();
    EXPECT_EQ(score.mSongEnd, 80u);
    EXPECT_EQ(score.EndTime(), 800u);
    EXPECT_EQ(score.mFinish.mLocation, 79u);
    EXPECT_EQ(score.mFinish.mTime, 800u);
    score.ArrangeObjects();
    EXPECT_EQ(score.mTactCount, 20u) << "4 beats of 1 unit: measures of 4 units";

    // Rebuilding again gives the same end, never a growing one.
    score.Rebuild();
    EXPECT_EQ(score.mSongEnd, 80u);
}

TEST_F(ScoreTest, ObjectsEndingBeyondThe32BitClockAreRefused)
{
    struct Case {
        u32 location;
        u32 duration;
        u32 compression;
    };
    for (const Case c : {Case{0x10000000, 16, 16}, Case{0xFFFFFFF0, 32, 1}, Case{0x7FFFFFFF, 96, 2}}) {
        BG_StaffObjectArray song;
        song.SetTimeCompression(c.compression);
        AddChord(song, 0, 16, 0, {{60}});
        AddChord(song, c.location, c.duration, 0, {{62}});
        const std::string error = ErrorOf([&] { song.Rebuild(); });
        EXPECT_NE(error.find("location " + std::to_string(c.location)), std::string::npos) << error;
        EXPECT_EQ(error.rfind("BG_StaffObjectArray::SetStaffObjectTime:", 0), 0u) << error;
    }
    // A triplet whose contents reach beyond the clock is refused as well.
    BG_StaffObjectArray triplet;
    triplet.SetTimeCompression(1000);
    AddTriol(triplet, 0, 96, 1, 0, 0);
    AddChord(triplet, 0xFFFFFF00, 8, 0, {{60}});
    EXPECT_NE(ErrorOf([&] { triplet.Rebuild(); }).find("location 4294967040"), std::string::npos);

    // A tempo change that would push the song beyond the clock keeps the old one.
    AddChord(score, 0x00FFFFFF, 16, 0, {{60}});
    score.Rebuild();
    EXPECT_FALSE(ErrorOf([&] { score.SetTimeCompression(1000); }).empty());
    EXPECT_EQ(score.mTimeCompression, 10u);
    EXPECT_EQ(score.mSongEnd, 0x00FFFFFFu + 16);
}

TEST_F(ScoreTest, PlayedRange)
{
    AddChord(score, 0, 16, 0, {{60}});
    AddChord(score, 64, 64, 0, {{62}});
    score.Rebuild();
    ASSERT_EQ(score.mSongEnd, 128u);

    score.SetStartLocation(500);
    EXPECT_EQ(score.mStartLimit.mLocation, 127u);
    EXPECT_EQ(score.StartTime(), 1270u);
    score.SetStartLocation(128);
    EXPECT_EQ(score.mStartLimit.mLocation, 127u);

    score.SetStartLocation(16);
    score.SetEndLocation(64);
    EXPECT_EQ(score.EndTime(), 640u);
    score.SetStartLocation(64);
    EXPECT_EQ(score.mEndLimit.mLocation, 0xFFFFFFFFu) << "an end at the start is cleared";
    EXPECT_EQ(score.EndTime(), 1280u);

    score.SetStartLocation(64);
    score.SetEndLocation(32);
    EXPECT_EQ(score.mStartLimit.mLocation, 0u) << "an end before the start clears the start";
    score.SetEndLocation(0);
    EXPECT_EQ(score.mEndLimit.mLocation, 1u);
    score.SetEndLocation(200);
    EXPECT_EQ(score.mEndLimit.mLocation, 0xFFFFFFFFu);

    // The limits stay in time order in the state lists.
    score.SetStartLocation(100);
    score.SetTime(0);
    u32 previous = 0;
    for (BG_StaffObject* object : score.mStateLists[kStateClose]) {
        EXPECT_GE(object->mTime, previous);
        previous = object->mTime;
    }
    EXPECT_EQ(score.mStateLists[kStateClose].Contains(&score.mStartLimit), 1u);
}

TEST_F(ScoreTest, MovingByMeasure)
{
    score.SetBitDuration(16);
    AddChord(score, 0, 64, 0, {{60}});
    AddChord(score, 64, 64, 0, {{62}});
    AddChord(score, 128, 32, 0, {{64}});
    score.Rebuild();
    score.ArrangeObjects();
    ASSERT_EQ(score.mTactCount, 3u);
    EXPECT_EQ(score.TactTime(), 640u);

    score.Start();
    EXPECT_EQ(score.NextTact(), 1u);
    EXPECT_EQ(score.mTime, 640u);
    EXPECT_EQ(score.mStop, 1u);
    EXPECT_EQ(score.NextTact(), 1u);
    EXPECT_EQ(score.mTime, 1280u);
    EXPECT_EQ(score.NextTact(), 0u) << "no measure after the last";
    EXPECT_EQ(score.mTime, 1280u);
    // A measure is due for its length and one millisecond more.
    ASSERT_NE(score.FindDueTact(1), nullptr);
    EXPECT_EQ(score.FindDueTact(1)->mLocation, 64u);
    score.SetTime(1281);
    ASSERT_NE(score.FindDueTact(1), nullptr);
    EXPECT_EQ(score.FindDueTact(1)->mLocation, 128u);
    EXPECT_EQ(score.FindDueTact(1)->mLeft, 1u);
    EXPECT_EQ(score.FindDueTact(0)->mLeft, 0u);

    EXPECT_EQ(score.PrevTact(), 1u);
    EXPECT_EQ(score.mTime, 640u);
    score.SetTime(100);
    EXPECT_EQ(score.PrevTact(), 1u);
    EXPECT_EQ(score.mTime, 0u) << "in the first measure back to the start";
    score.SetTime(5000);
    score.PrevTact();
    EXPECT_EQ(score.mTime, 1280u) << "beyond the measures back to the last one";
    score.SetTime(0);
    score.GoToLastTact();
    EXPECT_EQ(score.mTime, 1280u);
}

TEST_F(ScoreTest, PageStartAndSpan)
{
    score.SetBitDuration(16);
    AddChord(score, 0, 64, 0, {{60}});
    AddChord(score, 320, 64, 0, {{60}});
    score.Rebuild();
    EXPECT_EQ(score.mPageSpan, 1280u);
    score.SetTime(2000);
    EXPECT_EQ(score.mPageStart, 1280u);
    score.SetTime(50000);
    EXPECT_EQ(score.mPageStart, 2560u) << "the page of the song's last millisecond";

    // Beat and measure values whose product is 0 in 32 bits.
    score.SetTaktBitNumber(1u << 16);
    score.SetBitDuration(1u << 16);
    score.SetShowTactNumber(1);
    EXPECT_GE(score.mPageSpan, 1u);
    score.SetTime(100);
    EXPECT_EQ(score.mPageStart, 0u);
}

TEST_F(ScoreTest, HiddenNotesShowOnceDue)
{
    BG_MusicNoteAccord* right = AddChord(score, 0, 16, 0, {{60}});
    BG_MusicNoteAccord* left = AddChord(score, 32, 16, 1, {{48}});
    score.Rebuild();
    score.SetHandMode(2);
    score.HideNotes();
    EXPECT_EQ(FirstNoteOf(right)->mVisible, 0u) << "due but at position 0";
    EXPECT_EQ(FirstNoteOf(left)->mVisible, 1u) << "automatic notes stay visible";
    score.SetTime(10);
    score.HideNotes();
    EXPECT_EQ(FirstNoteOf(right)->mVisible, 1u);
    score.ShowAllNotes();
    score.SetHandMode(1);
    EXPECT_EQ(FirstNoteOf(right)->mAutomatic, 1u);
    EXPECT_EQ(FirstNoteOf(left)->mAutomatic, 0u);
}

TEST_F(ScoreTest, CollidingNotesFailTheBuild)
{
    AddChord(score, 0, 16, 0, {{60}});
    AddChord(score, 0, 16, 0, {{60}});
    EXPECT_EQ(ErrorOf([&] { score.Rebuild(); }), "Error to add accord note \nwith location 0l\n to state list");
    BG_StaffObjectArray rests;
    AddRest(rests, 16, 16, 1);
    AddRest(rests, 16, 16, 1);
    EXPECT_EQ(ErrorOf([&] { rests.Rebuild(); }), "Error add Pause Object\n with location 16l to state list");
}

TEST_F(ScoreTest, ClearDestroysEverything)
{
    AddChord(score, 0, 16, 0, {{60}});
    score.mTitle = "Song";
    score.SetKeyAlterations(2, 1);
    score.Rebuild();
    score.ArrangeObjects();
    score.Clear();
    EXPECT_TRUE(score.IsEmpty());
    EXPECT_TRUE(score.mTacts.empty());
    for (const BG_StaffObjectList& list : score.mStateLists) {
        EXPECT_TRUE(list.IsEmpty());
    }
    EXPECT_TRUE(score.mTitle.empty());
    EXPECT_EQ(score.mKeyAlterations, 0u);
    EXPECT_EQ(score.mSongEnd, 0xFFFFFFFFu);
    EXPECT_EQ(score.mStop, 1u);
}
