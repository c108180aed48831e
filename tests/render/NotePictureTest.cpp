// What the note pictures draw: heads, stems, flags, beams, accidentals, dots,
// ties, and the flower notes.
#include <GL/gl.h>

#include <string>

#include "render/FlowerNotePicture.h"
#include "render/StaffDrawFixture.h"
#include "render/TrueNotePicture.h"
#include "score/MusicNote.h"

namespace {

constexpr float kSize = 0.08f;  // two line distances of 0.04
constexpr float kEps = 1e-5f;

BG_MusicNote Note(u32 pitch, u32 duration, u32 up = 1, u32 stemLength = 5)
{
    BG_MusicNote note;
    note.mNote = pitch;
    note.mDuration = duration;
    note.mUp = up;
    note.mStemLength = stemLength;
    note.mAccidentalOutsideKey = 0;
    return note;
}

std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const BG_Error& error) {
        return error;
    }
    return "no error";
}

class TrueNote : public BG_StaffDrawTest {
protected:
    void SetUp() override
    {
        BG_StaffDrawTest::SetUp();
        mPicture.LoadPictures();
        mPicture.SetVertical(0);
        mPicture.SetSize(kSize, kSize);
        mPicture.SetColor(1.0f, 1.0f, 1.0f);  // white on the black surface
        mPicture.SetPosition(0.0f, 0.0f);
    }
    BG_TrueNotePicture mPicture;
};

}  // namespace

TEST_F(TrueNote, QuarterNoteStemUpStandsRightOfTheHead)
{
    const BG_MusicNote note = Note(67, 16);
    mPicture.Draw(note);
    Read();
    const float w = kSize;
    const float h = kSize;
    const float b = mPicture.mBeam.mHeight;
    EXPECT_EQ(mPicture.mBitmap, &mPicture.mFilledHead);
    EXPECT_NEAR(mPicture.mStem.mX, 0.415f * w, kEps);
    EXPECT_NEAR(mPicture.mStem.mY + 0.5f * mPicture.mStem.mHeight, 2.5f * h + 0.5f * b, kEps);
    EXPECT_NEAR(mPicture.mStem.mY - 0.5f * mPicture.mStem.mHeight, 0.1f * h, kEps);
    EXPECT_GT(LitIn(0.4f * w, 2.0f * h, 0.43f * w, 2.4f * h), 0) << "the stem";
    EXPECT_EQ(LitIn(-0.43f * w, 0.6f * h, -0.4f * w, 2.4f * h), 0) << "nothing left of the head";
    EXPECT_EQ(LitIn(0.6f * w, 1.0f * h, 1.0f * w, 2.6f * h), 0) << "no flag";
    EXPECT_EQ(LitIn(0.9f * w, 0.1f * h, 1.1f * w, 0.4f * h), 0) << "no dot";
}

TEST_F(TrueNote, StemDownStandsLeftAndReachesDown)
{
    const BG_MusicNote note = Note(72, 16, 0, 5);
    mPicture.Draw(note);
    EXPECT_NEAR(mPicture.mStem.mX, -0.42f * kSize, kEps);
    EXPECT_NEAR(mPicture.mStem.mY - 0.5f * mPicture.mStem.mHeight,
                -2.5f * kSize - 0.5f * mPicture.mBeam.mHeight, kEps);
}

TEST_F(TrueNote, HeadsStemsAndDotsByDuration)
{
    struct Case {
        u32 duration;
        bool hollow;
        bool stem;
        bool dot;
    };
    const Case cases[] = {{64, true, false, false}, {96, true, false, true}, {48, true, true, true},
                          {32, true, true, false},  {24, false, true, true}, {16, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        glClear(GL_COLOR_BUFFER_BIT);
        mPicture.Draw(Note(67, c.duration));
        Read();
        EXPECT_EQ(mPicture.mBitmap, c.hollow ? &mPicture.mHollowHead : &mPicture.mFilledHead);
        EXPECT_EQ(LitIn(0.4f * kSize, 1.5f * kSize, 0.43f * kSize, 2.2f * kSize) > 0, c.stem);
        EXPECT_EQ(LitIn(0.95f * kSize, 0.2f * kSize, 1.05f * kSize, 0.3f * kSize) > 0, c.dot);
    }
}

TEST_F(TrueNote, FlagsHangFromTheFreeEndOfTheStem)
{
    // An eighth with the stem down: one flag, mirrored, its bottom on the stem's end.
    mPicture.Draw(Note(72, 8, 0));
    const BG_IconTexture& stem = mPicture.mStem;
    const BG_IconTexture& flag = mPicture.mFlag;
    EXPECT_EQ(flag.mMirror, 1);
    EXPECT_NEAR(flag.mY - 0.5f * flag.mHeight, stem.mY - 0.5f * stem.mHeight, kEps);
    EXPECT_NEAR(flag.mX, stem.mX + 0.5f * (stem.mWidth + flag.mWidth), kEps);

    // A sixty-fourth with the stem up: four flags half a head apart, the last
    // three half heads below the first.
    mPicture.Draw(Note(67, 1));
    EXPECT_EQ(flag.mMirror, 0);
    const float top = stem.mY + 0.5f * stem.mHeight - 0.5f * flag.mHeight;
    EXPECT_NEAR(flag.mY, top - 3.0f * 0.5f * kSize, kEps);

    EXPECT_EQ(ErrorOf([&] { mPicture.DrawFlags(5, 1); }),
              "BG_TrueNotePicture::DrawInitialLink(): uknown duration=5");
}

TEST_F(TrueNote, OnlyTheNoteWithTheChordsStemCarriesItsFlag)
{
    // The stem note of a chord places the stem; its other notes (stem length
    // 0) must not draw a flag at that stem's last place.
    mPicture.Draw(Note(67, 8, 1, 7));
    glClear(GL_COLOR_BUFFER_BIT);
    mPicture.SetPosition(0.2f, 0.0f);
    mPicture.Draw(Note(71, 8, 1, 0));
    Read();
    EXPECT_EQ(LitIn(-0.5f, -0.375f, 0.1f, 0.375f), 0) << "nothing at the other note's stem";
    EXPECT_EQ(LitIn(0.2f + 0.5f * kSize, 0.6f * kSize, 0.2f + 1.2f * kSize, 3.0f * kSize), 0) << "no flag";
}

TEST_F(TrueNote, BeamCarriesTheStrokesOfBothLinkTypes)
{
    BG_MusicNote note = Note(67, 8);
    note.mInitialLink = 1;
    note.mLinkTypesSet = 1;
    note.mInitialLinkType = 8;
    note.mFinalLinkType = 4;
    note.mLife = 400;
    note.mState = 2;
    mPicture.mSpeed = 0.001f;  // the next chord 0.4 to the right
    mPicture.Draw(note);
    Read();
    const BG_IconTexture& stem = mPicture.mStem;
    const float stemTop = stem.mY + 0.5f * stem.mHeight;
    const float b = mPicture.mBeam.mHeight;
    const float first = stemTop - 0.5f * b;
    const float second = first - 0.5f * kSize;
    EXPECT_GT(LitIn(stem.mX + 0.05f, first, stem.mX + 0.05f, first), 0);
    EXPECT_EQ(LitIn(stem.mX + 0.05f, second, stem.mX + 0.05f, second), 0) << "one stroke on the first half";
    EXPECT_GT(LitIn(stem.mX + 0.35f, first, stem.mX + 0.35f, first), 0);
    EXPECT_GT(LitIn(stem.mX + 0.35f, second, stem.mX + 0.35f, second), 0) << "two on the second";
    EXPECT_EQ(LitIn(stem.mX + 0.45f, first, stem.mX + 0.5f, first), 0) << "ends at the next stem";
    EXPECT_EQ(LitIn(0.6f * kSize, 1.0f * kSize, 1.0f * kSize, 2.0f * kSize), 0) << "no flag";

    // A note inside the group draws no beam of its own; the last draws a flag-less stem.
    glClear(GL_COLOR_BUFFER_BIT);
    note.mFinalLink = 1;
    mPicture.Draw(note);
    Read();
    EXPECT_EQ(LitIn(stem.mX + 0.05f, first, stem.mX + 0.35f, first), 0);
    note.mLinkTypesSet = 1;
    note.mFinalLink = 0;
    note.mFinalLinkType = 5;
    EXPECT_EQ(ErrorOf([&] { mPicture.Draw(note); }),
              "BG_TrueNotePicture::DrawInitialLink(): uknown link type=5");
}

TEST_F(TrueNote, AccidentalsByViewAndPlace)
{
    // B flat in the key of F: the key gives its flat.
    BG_MusicNote bFlat = Note(70, 16);
    bFlat.mFlat = 1;
    bFlat.mAccidentalOutsideKey = 0;
    bFlat.mShowAccidental = 0;
    auto signDrawn = [&](const BG_MusicNote& note) {
        glClear(GL_COLOR_BUFFER_BIT);
        mPicture.Draw(note);
        Read();
        return LitIn(-2.5f * kSize, -kSize, -0.8f * kSize, kSize) > 0;
    };
    mPicture.mSimpleView = 1;
    EXPECT_FALSE(signDrawn(bFlat));
    mPicture.mSimpleView = 0;
    EXPECT_FALSE(signDrawn(bFlat));
    bFlat.mShowAccidental = 1;
    EXPECT_TRUE(signDrawn(bFlat));
    EXPECT_EQ(mPicture.mAccidental.mBitmap, gSharedBitmaps.mFlat);
    EXPECT_NEAR(mPicture.mAccidental.mY, 0.25f * mPicture.mAccidental.mHeight, kEps) << "a flat sits higher";

    // The sign stands 0.5 widths left of the centre, or 1.5 when wide.
    const float half = 0.5f * mPicture.mAccidental.mWidth;
    EXPECT_NEAR(mPicture.mAccidental.mX, -0.5f * kSize - half, kEps);
    bFlat.mWideAccidental = 1;
    mPicture.Draw(bFlat);
    EXPECT_NEAR(mPicture.mAccidental.mX, -1.5f * kSize - half, kEps);
    bFlat.mShifted = 1;  // stem up and shifted: the two places change
    mPicture.Draw(bFlat);
    EXPECT_NEAR(mPicture.mAccidental.mX, -0.5f * kSize - half, kEps);

    // A white key altered by the key gets a natural in the simple view.
    BG_MusicNote b = Note(71, 16);
    b.mAlteredByKey = 1;
    mPicture.mSimpleView = 1;
    EXPECT_TRUE(signDrawn(b));
    EXPECT_EQ(mPicture.mAccidental.mBitmap, gSharedBitmaps.mNatural);
    EXPECT_NEAR(mPicture.mAccidental.mY, 0.0f, kEps);
}

TEST_F(TrueNote, TiesCurveAwayFromTheStems)
{
    BG_MusicNote note = Note(67, 16);
    note.mTie = 1;
    note.mLife = 200;
    note.mState = 2;
    mPicture.mSpeed = 0.001f;
    mPicture.Draw(note);
    const BG_IconTexture& arc = mPicture.mTieArc;
    EXPECT_NEAR(arc.mWidth, 0.2f, kEps);
    EXPECT_NEAR(arc.mX, 0.1f, kEps);
    EXPECT_NEAR(arc.mY, -0.75f * kSize, kEps) << "under the heads of up stems";
    EXPECT_EQ(arc.mMirror, 0);
    note.mTieUp = 1;
    mPicture.Draw(note);
    EXPECT_NEAR(arc.mY, 0.75f * kSize, kEps);
    EXPECT_EQ(arc.mMirror, 1);
    // While due the arc shrinks; once passed it is not drawn.
    note.mState = 3;
    note.mPosition = 0.5f;
    mPicture.Draw(note);
    EXPECT_NEAR(arc.mWidth, 0.1f, kEps);
    glClear(GL_COLOR_BUFFER_BIT);
    note.mState = 4;
    note.mDuration = 64;  // no stem to confuse the count
    mPicture.Draw(note);
    Read();
    EXPECT_EQ(LitIn(0.6f * kSize, 0.4f * kSize, 0.2f, 1.2f * kSize), 0);

    mPicture.DrawTieEnd(note);
    const BG_IconTexture& end = mPicture.mTieEndArc;
    EXPECT_NEAR(end.mX, -0.5f * kSize, kEps);
    EXPECT_NEAR(end.mWidth, kSize, kEps);
}

TEST_F(TrueNote, NeverDrawnUpright)
{
    mPicture.SetVertical(1);
    EXPECT_EQ(ErrorOf([&] { mPicture.Draw(Note(60, 16)); }),
              "BG_TrueNotePicture::DrawVertical - should never be called");
}

namespace {

class FlowerNote : public BG_StaffDrawTest {
protected:
    void SetUp() override
    {
        BG_StaffDrawTest::SetUp();
        mPicture.LoadPictures();
        mPicture.SetVertical(0);
        mPicture.SetSize(kSize, kSize);
        mPicture.SetPosition(0.0f, 0.0f);
    }
    BG_Pixel Centre()
    {
        Read();
        return AtSpace(0.0f, 0.0f);
    }
    BG_FlowerNotePicture mPicture;
};

BG_MusicNote InState(u32 pitch, u32 state, float position)
{
    BG_MusicNote note = Note(pitch, 16);
    note.mState = state;
    note.mPosition = position;
    note.mHoldPosition = 0.5f;
    return note;
}

}  // namespace

TEST_F(FlowerNote, BudsAreRedOnLinesAndBlueInSpaces)
{
    mPicture.Draw(InState(64, 2, 0.5f));  // E4, line 37
    BG_Pixel p = Centre();
    EXPECT_GT(p.r, 40);
    EXPECT_LT(p.r, 110);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    mPicture.Draw(InState(65, 2, 0.5f));  // F4, line 38
    p = Centre();
    EXPECT_EQ(p.r, 0);
    EXPECT_GT(p.b, 40);
    EXPECT_LT(p.b, 110);

    // Due and not yet held: the bright bud alone; held, the light bud over it.
    glClear(GL_COLOR_BUFFER_BIT);
    BG_MusicNote due = InState(64, 3, 0.0f);
    mPicture.Draw(due);
    const BG_Pixel bright = Centre();
    EXPECT_GT(bright.r, 200);
    EXPECT_LT(bright.g, 60);
    due.mKeyHeld = 1;
    glClear(GL_COLOR_BUFFER_BIT);
    mPicture.Draw(due);
    EXPECT_NE(Centre(), bright);
    EXPECT_EQ(mPicture.mAlpha, 1.0f);
}

TEST_F(FlowerNote, FlowerOpensOverTheHeldPartOfTheDueState)
{
    struct Case {
        u32 state;
        float position;
        u32 tieEnd;
        int frame;
    };
    const Case cases[] = {
        {0, 0.0f, 0, -1}, {1, 0.3f, 0, -1}, {2, 0.9f, 0, -1}, {3, 0.0f, 0, -1}, {3, 0.1f, 0, 0},
        {3, 0.25f, 0, 2}, {3, 0.5f, 0, 4},  {3, 0.9f, 0, 4},  {3, 0.0f, 1, 4},  {3, 0.25f, 1, 4},
        {4, 0.0f, 0, 4},  {5, 0.5f, 0, 4},
    };
    for (const Case& c : cases) {
        BG_MusicNote note = InState(64, c.state, c.position);
        note.mTieEnd = c.tieEnd;
        EXPECT_EQ(mPicture.FlowerFrame(note), c.frame) << c.state << " " << c.position << " " << c.tieEnd;
    }
    BG_MusicNote note = InState(64, 3, 0.25f);
    mPicture.Draw(note);
    EXPECT_EQ(mPicture.mFlower.mBitmap, mPicture.mRedFlower.Bitmap(2));
    note.mNote = 65;
    note.mHoldPosition = 0.0f;  // a short note opens at once
    mPicture.Draw(note);
    EXPECT_EQ(mPicture.mFlower.mBitmap, mPicture.mBlueFlower.Bitmap(4));
}

TEST_F(FlowerNote, SignTilesAndNames)
{
    BG_MusicNote cSharp = InState(61, 2, 0.5f);
    mPicture.Draw(cSharp);
    const BG_Texture& sign = mPicture.mAccidental;
    EXPECT_EQ(sign.mBitmap, gSharedBitmaps.mSharp);
    EXPECT_LT(sign.mX, 0.0f);
    EXPECT_NEAR(sign.mY, 0.25f * kSize, kEps) << "above the centre";
    BG_MusicNote dFlat = InState(61, 2, 0.5f);
    dFlat.mFlat = 1;
    mPicture.Draw(dFlat);
    EXPECT_EQ(sign.mBitmap, gSharedBitmaps.mFlat);
    EXPECT_NEAR(sign.mY, -0.25f * kSize, kEps) << "below the centre";

    mPicture.mShowNames = 1;
    for (u32 pitch : {55u, 67u, 79u}) {  // every G
        mPicture.Draw(InState(pitch, 2, 0.5f));
        EXPECT_EQ(mPicture.mName.mBitmap, gSharedBitmaps.mNoteNames[4]) << pitch;
    }
    Bitmaps()->SelectItalianNames();
    mPicture.Draw(InState(60, 2, 0.5f));
    EXPECT_EQ(mPicture.mName.mBitmap, gSharedBitmaps.mNoteNames[0]);
    Bitmaps()->SelectLetterNames();
}

TEST_F(FlowerNote, UprightSignsAndTurns)
{
    mPicture.SetVertical(1);
    EXPECT_EQ(mPicture.mFlower.mQuarterTurns, 1);
    EXPECT_EQ(mPicture.mBud.mQuarterTurns, 1);
    EXPECT_NEAR(mPicture.mAccidental.mHeight, 0.75f * kSize, kEps);
    BG_MusicNote dFlat = InState(61, 2, 0.5f);
    dFlat.mFlat = 1;
    mPicture.Draw(dFlat);
    EXPECT_NEAR(mPicture.mAccidental.mX, -0.25f * kSize, kEps);
    EXPECT_NEAR(mPicture.mAccidental.mY, 0.25f * kSize, kEps);
    Read();
    EXPECT_GT(LitIn(-0.5f * kSize, -0.5f * kSize, 0.5f * kSize, 0.5f * kSize), 0);
}
