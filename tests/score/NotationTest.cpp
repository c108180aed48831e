#include <gtest/gtest.h>

#include "ScoreBuilder.h"

namespace {

// 4 beats of a quarter note: measures of 64 units; 1 ms per unit.
class NotationTest : public ::testing::Test {
protected:
    NotationTest()
    {
        score.SetBitDuration(16);
        score.SetTaktBitNumber(4);
    }

    BG_MusicNote* Note(u32 location, u32 pitch, u32 flat = 0, u32 left = 0, u32 up = 1)
    {
        return AddChord(score, location, 8, left, {{pitch, flat}}, up)->LowestNote();
    }

    void Arrange()
    {
        score.Rebuild();
        score.ArrangeObjects();
    }

    BG_StaffObjectArray score;
};

}  // namespace

TEST_F(NotationTest, MeasureCount)
{
    struct Case {
        u32 songEnd;
        u32 count;
    };
    for (const Case c : {Case{130, 3}, Case{128, 2}, Case{1, 1}, Case{64 * 255 + 1, 256}}) {
        BG_StaffObjectArray song;
        song.SetBitDuration(16);
        AddRest(song, c.songEnd - 1, 1, 0);
        song.Rebuild();
        song.ArrangeObjects();
        EXPECT_EQ(song.mTactCount, c.count) << "song end " << c.songEnd;
        EXPECT_EQ(song.mTacts.size(), 2u * c.count);
        EXPECT_EQ(song.mTacts[0]->mLeft, 1u);
        EXPECT_EQ(song.mTacts[1]->mLeft, 0u);
        EXPECT_EQ(song.mTacts.back()->mLocation, 64u * (c.count - 1));
    }
    BG_StaffObjectArray tooLong;
    tooLong.SetBitDuration(16);
    AddRest(tooLong, 64 * 256 - 1, 1, 0);
    tooLong.Rebuild();
    EXPECT_EQ(ErrorOf([&] { tooLong.ArrangeObjects(); }), "The tact number exceeds the maximal allowed number");

    BG_StaffObjectArray tiny;
    tiny.SetTaktBitNumber(1);
    EXPECT_EQ(ErrorOf([&] { tiny.OrganizeTacts(); }), "BG_StaffObjectArray::OrganizeTacts:/Tact duration less than 2");

    // Measures are replaced, never added twice, whether the score was
    // rebuilt in between or not.
    const auto listedMeasures = [&] {
        u32 measures = 0;
        for (const BG_StaffObjectList& list : score.mStateLists) {
            for (const BG_StaffObject* object : list) {
                measures += object->mType == kTactType ? 1 : 0;
            }
        }
        return measures;
    };
    score.Rebuild();
    EXPECT_EQ(listedMeasures(), 0u);
    score.ArrangeObjects();
    score.ArrangeObjects();
    EXPECT_EQ(listedMeasures(), 2u);
    score.Rebuild();
    EXPECT_EQ(listedMeasures(), 0u) << "Rebuild lists the song's own objects only";
    score.ArrangeObjects();
    EXPECT_EQ(listedMeasures(), 2u);
    EXPECT_EQ(score.mTacts.size(), 2u);
}

TEST_F(NotationTest, AccidentalsLastToTheEndOfTheMeasure)
{
    score.SetKeyAlterations(1, 0);  // G major: F sharp
    BG_MusicNote* fSharp = Note(0, 66);
    BG_MusicNote* f = Note(8, 65);
    BG_MusicNote* fSharpAgain = Note(16, 66);
    BG_MusicNote* fSharpNextMeasure = Note(64, 66);
    BG_MusicNote* fNextMeasure = Note(72, 65);
    Arrange();
    EXPECT_EQ(fSharp->mShowAccidental, 0u);
    EXPECT_EQ(fSharp->mAccidentalOutsideKey, 0u);
    EXPECT_EQ(f->mShowNatural, 1u);
    EXPECT_EQ(f->mAlteredByKey, 1u);
    EXPECT_EQ(fSharpAgain->mShowAccidental, 1u);
    EXPECT_EQ(fSharpNextMeasure->mShowAccidental, 0u);
    EXPECT_EQ(fNextMeasure->mShowNatural, 1u);
    // The measures carry the key.
    EXPECT_EQ(score.mTacts[0]->mKeyAlterations, 1u);
    EXPECT_EQ(score.mTacts[0]->mBitDuration, 16u);
}

TEST_F(NotationTest, AccidentalsInAKeyWithout)
{
    BG_MusicNote* cSharp = Note(0, 61);
    BG_MusicNote* c = Note(8, 60);
    BG_MusicNote* cAgain = Note(16, 60);
    BG_MusicNote* plainC = Note(64, 60);
    BG_MusicNote* bFlat = Note(72, 70, 1);
    BG_MusicNote* always = Note(80, 70, 1);
    always->mAlwaysAccidental = 1;
    BG_MusicNote* leftC = Note(72, 48, 0, 1);
    Arrange();
    EXPECT_EQ(cSharp->mShowAccidental, 1u);
    EXPECT_EQ(c->mShowNatural, 1u);
    EXPECT_EQ(cAgain->mShowNatural, 0u) << "the natural holds to the end of the measure";
    EXPECT_EQ(plainC->mShowNatural, 0u);
    EXPECT_EQ(bFlat->mShowAccidental, 1u);
    EXPECT_EQ(bFlat->mAccidentalOutsideKey, 1u);
    EXPECT_EQ(always->mShowAccidental, 1u) << "always drawn, even after the same flat";
    EXPECT_EQ(leftC->mShowNatural, 0u);
}

TEST_F(NotationTest, AlwaysAccidentalKeepsTheSignTheKeyGives)
{
    score.SetKeyAlterations(2, 1);  // B flat and E flat
    BG_MusicNote* bFlat = Note(0, 70, 1);
    BG_MusicNote* always = Note(8, 63, 1);
    always->mAlwaysAccidental = 1;
    always->mShowAccidental = 0;
    BG_MusicNote* b = Note(16, 71);
    Arrange();
    EXPECT_EQ(bFlat->mShowAccidental, 0u);
    EXPECT_EQ(bFlat->mAccidentalOutsideKey, 0u);
    EXPECT_EQ(always->mShowAccidental, 1u);
    EXPECT_EQ(b->mShowNatural, 1u);
    EXPECT_EQ(b->mAlteredByKey, 1u);
}

TEST_F(NotationTest, ClefChangesSwitchTheFollowingNotesOfTheirStaff)
{
    BG_MusicNote* before = Note(0, 48, 0, 1);
    BG_MusicNote* cSharp = Note(8, 61, 0, 1);
    AddObject<BG_KeySwitchObject>(score, 16, 1);
    BG_MusicNote* switched = Note(16, 60, 0, 1);
    // A on line 47 is written on line 35 under the switched clef, where the
    // C sharp was before the change.
    BG_MusicNote* sameLine = Note(24, 81, 0, 1);
    BG_MusicNote* right = Note(24, 72, 0, 0);
    BG_KeySwitchObject* back = AddObject<BG_KeySwitchObject>(score, 32, 1);
    BG_MusicNote* after = Note(40, 48, 0, 1);
    Arrange();
    EXPECT_EQ(before->mKeySwitched, 0u);
    EXPECT_EQ(switched->mKeySwitched, 1u);
    EXPECT_EQ(switched->Line(), 23u);
    EXPECT_EQ(sameLine->mKeySwitched, 1u);
    EXPECT_EQ(sameLine->Line(), 35u);
    EXPECT_EQ(right->mKeySwitched, 0u);
    EXPECT_EQ(back->mKeySwitched, 0u);
    EXPECT_EQ(after->mKeySwitched, 0u);
    // The change cleared the C sharp from the bass staff's memories.
    EXPECT_EQ(cSharp->mShowAccidental, 1u);
    EXPECT_EQ(sameLine->mShowNatural, 0u);
}

TEST_F(NotationTest, TheClefsInForceAreThoseOfTheLatestDueNoteOfEachHandElseOfItsMeasure)
{
    Note(0, 48, 0, 1);
    AddObject<BG_KeySwitchObject>(score, 16, 1);
    Note(16, 60, 0, 1);
    AddOctave(score, 48, 0, 1, 1);
    Note(48, 84, 0, 0, 0);
    AddOctave(score, 96, 0, 0, 0);
    Note(128, 60);
    Arrange();
    struct Case {
        u32 mTime;
        BG_StaffClefState mLeft;
        BG_StaffClefState mRight;
    };
    const Case cases[] = {
        {0, {0, 0}, {0, 0}},
        {16, {1, 0}, {0, 0}},
        // No bass note due: its measure says, and it began before the change.
        {48, {0, 0}, {0, 1}},
        // No note due: the measures say, the bass clef now switched and the
        // octave mark still open on the treble staff.
        {80, {1, 0}, {0, 1}},
        {128, {1, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        score.SetTime(c.mTime);
        BG_StaffClefState left{9, 9};
        BG_StaffClefState right{9, 9};
        score.ClefsInForce(left, right);
        EXPECT_EQ(left.mSwitched, c.mLeft.mSwitched) << c.mTime;
        EXPECT_EQ(left.mInOctave, c.mLeft.mInOctave) << c.mTime;
        EXPECT_EQ(right.mSwitched, c.mRight.mSwitched) << c.mTime;
        EXPECT_EQ(right.mInOctave, c.mRight.mInOctave) << c.mTime;
    }
}

TEST_F(NotationTest, OctaveMarksMoveNotesAndContinueIntoMeasures)
{
    AddOctave(score, 48, 0, 1, 1);
    BG_MusicNote* high = Note(48, 84, 0, 0, 0);
    BG_MusicNote* next = Note(64, 91, 0, 0, 0);
    BG_OctaveObject* end = AddOctave(score, 96, 0, 0, 0);
    BG_MusicNote* after = Note(96, 84, 0, 0, 0);
    BG_MusicNote* left = Note(64, 48, 0, 1);
    Note(128, 60);
    Arrange();
    EXPECT_EQ(high->mInOctave, 1u);
    EXPECT_EQ(high->mOctaveUp, 1u);
    EXPECT_EQ(high->Line(), 42u);
    EXPECT_EQ(next->mInOctave, 1u);
    EXPECT_EQ(after->mInOctave, 0u) << "the end at the same moment comes first";
    EXPECT_EQ(left->mInOctave, 0u);
    EXPECT_EQ(end->mUp, 1u) << "the end takes its beginning's direction";
    EXPECT_EQ(end->mOctaveUp, 1u);

    // Measure 1 (64 to 128) on the treble staff continues the mark.
    BG_TactObject* rightMeasure = score.mTacts[3].get();
    ASSERT_EQ(rightMeasure->mLocation, 64u);
    ASSERT_EQ(rightMeasure->mLeft, 0u);
    ASSERT_TRUE(rightMeasure->mOctave);
    EXPECT_EQ(rightMeasure->mOctave->mLife, 32u);
    EXPECT_EQ(rightMeasure->mOctave->mUp, 1u);
    EXPECT_EQ(rightMeasure->mInOctave, 1u);
    EXPECT_FALSE(score.mTacts[2]->mOctave) << "not on the bass staff";
    EXPECT_FALSE(score.mTacts[5]->mOctave) << "not after the mark's end";

    // Written range: the mark's notes lie 7 lines lower, plus 2 for its bracket.
    EXPECT_EQ(score.mHighRight, 53u);
    EXPECT_EQ(score.mHighRightShifted, 49u) << "46 under the mark + 2, then 49 after it";
    EXPECT_EQ(score.mFinish.mHighLine, 45u) << "the end mark keeps lines within the staves";
}

TEST_F(NotationTest, OctaveMarkWithoutEndFailsAtTheNextMeasure)
{
    AddOctave(score, 16, 0, 1, 0);
    Note(16, 60);
    Note(100, 60);
    score.Rebuild();
    EXPECT_EQ(ErrorOf([&] { score.ArrangeObjects(); }),
              "Tact object with location=64 is out of \ncurrent right octave with location16");
}

TEST_F(NotationTest, OctaveMarkAtAMeasureStart)
{
    BG_OctaveObject* mark = AddOctave(score, 64, 1, 1, 0);
    Note(64, 36, 0, 1);
    AddOctave(score, 80, 1, 0, 0);
    Note(80, 48, 0, 1);
    Arrange();
    EXPECT_EQ(mark->mAtTactStart, 1u);
    EXPECT_EQ(mark->mLife, 16u);
    EXPECT_FALSE(score.mTacts[2]->mOctave);
}

TEST_F(NotationTest, LineRangesAndStems)
{
    // A downward stem of length 5 on line 3 ends at line 0.
    BG_MusicNote* low = Note(0, 5, 0, 1);
    low->SetUp(0);
    low->mStemLength = 5;
    Arrange();
    EXPECT_EQ(score.mLowLeft, 3u);
    EXPECT_EQ(score.mLowLeftShifted, 0u);
    EXPECT_EQ(score.mFinish.mLowLine, 25u);
}

TEST_F(NotationTest, LowNotesMovedBelowLineZeroStopThere)
{
    // A low bass note after a clef change and under an octave-up mark.
    AddObject<BG_KeySwitchObject>(score, 0, 1);
    AddOctave(score, 0, 1, 1, 1);
    BG_MusicNote* low = Note(0, 2, 0, 1);
    AddOctave(score, 16, 1, 0, 0);
    Arrange();
    EXPECT_EQ(low->Line(), 0u);
    EXPECT_EQ(score.mLowLeftShifted, 0u);
    EXPECT_LE(score.mHighLeftShifted, 100u);
}

TEST_F(NotationTest, AccidentalsOnTheHighestWrittenLines)
{
    // Pitch 126 spelled sharp is line 73; the switched treble clef adds 12 and
    // an octave-down mark 7: line 92, beyond a table of 74 lines.
    AddObject<BG_KeySwitchObject>(score, 0, 0);
    AddOctave(score, 0, 0, 1, 0);
    BG_MusicNote* fSharp = Note(0, 126, 0, 0, 0);
    BG_MusicNote* f = Note(8, 125, 0, 0, 0);
    BG_MusicNote* fSharpAgain = Note(16, 126, 0, 0, 0);
    AddOctave(score, 24, 0, 0, 0);
    Arrange();
    EXPECT_EQ(fSharp->Line(), 92u);
    EXPECT_EQ(fSharp->mShowAccidental, 1u);
    EXPECT_EQ(f->mShowNatural, 1u);
    EXPECT_EQ(fSharpAgain->mShowAccidental, 1u);
    EXPECT_EQ(score.mHighRightShifted, 92u);
    EXPECT_EQ(score.mHighRight, 85u);
}

TEST_F(NotationTest, CompactStemsOnTheBassStaff)
{
    struct Case {
        u32 duration;
        u32 compact;
        u32 high;
    };
    // A bass note on line 33 with stems up reaches line 39.
    for (const Case c : {Case{8, 0, 39}, Case{8, 1, 38}, Case{1, 1, 35}, Case{16, 1, 35},
                         Case{16, 0, 39}, Case{64, 0, 35}}) {
        BG_StaffObjectArray song;
        song.SetBitDuration(16);
        song.mCompactStems = c.compact;
        AddChord(song, 0, c.duration, 1, {{57}}, 1);
        song.Rebuild();
        song.ArrangeObjects();
        EXPECT_EQ(song.mHighLeftShifted, c.high) << "duration " << c.duration << " compact " << c.compact;
    }
}

TEST_F(NotationTest, ShortestNoteLengthAndToggledShift)
{
    score.SetTimeCompression(10);
    AddTriol(score, 0, 16, 24, 0, 0);
    AddChord(score, 0, 8, 0, {{60}});
    AddChord(score, 8, 8, 0, {{62}});
    AddChord(score, 16, 8, 0, {{64}});
    AddTriol(score, 0, 16, 24, 0, 1);
    BG_MusicNote* toggled = Note(16, 72);
    toggled->mToggleShift = 1;
    Arrange();
    EXPECT_FLOAT_EQ(score.mMinNoteLength, 5.3f);
    EXPECT_EQ(toggled->mShifted, 1u);
}
