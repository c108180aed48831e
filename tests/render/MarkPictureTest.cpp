// Rests, octave marks and tuplets.
#include <GL/gl.h>

#include <functional>
#include <string>

#include "render/OctavePicture.h"
#include "render/Pause.h"
#include "render/StaffDrawFixture.h"
#include "render/TriolPicture.h"

namespace {

constexpr float kSize = 0.08f;
constexpr float kEps = 1e-5f;

BG_PauseObject Rest(u32 duration)
{
    BG_PauseObject rest;
    rest.mDuration = duration;
    return rest;
}

class Marks : public BG_StaffDrawTest {
protected:
    void SetUp() override
    {
        BG_StaffDrawTest::SetUp();
        mRest.LoadPictures();
        mRest.SetVertical(0);
        mRest.SetSize(kSize, kSize);
        mRest.SetColor(1.0f, 1.0f, 1.0f);
        mRest.SetPosition(0.0f, 0.0f);
    }
    BG_Pause mRest;
};

}  // namespace

TEST_F(Marks, RestBlocksHangAboveAndSitBelowTheCentre)
{
    const float h = kSize;
    mRest.Draw(Rest(64));
    EXPECT_NEAR(mRest.mBar.mY, 0.25f * h, kEps);
    EXPECT_NEAR(mRest.mBar.mWidth, h, kEps);
    EXPECT_NEAR(mRest.mBar.mHeight, 0.5f * h, kEps);
    mRest.Draw(Rest(32));
    EXPECT_NEAR(mRest.mBar.mY, -0.25f * h, kEps);
    // A dotted half rest puts its dot beside the block.
    mRest.Draw(Rest(48));
    EXPECT_NEAR(mRest.mDot.mX, 0.75f * h, kEps);
    EXPECT_NEAR(mRest.mDot.mY, -0.25f * h, kEps);
}

TEST_F(Marks, QuarterRestDrawsOnlyItsPicture)
{
    mRest.Draw(Rest(16));
    Read();
    const BG_IconTexture& quarter = mRest.mQuarterRest;
    EXPECT_NEAR(quarter.mY, -0.25f * kSize, kEps);
    int left, right, bottom, top;
    ASSERT_TRUE(LitBox(left, right, bottom, top));
    EXPECT_GE(left, PixelX(quarter.mX - 0.5f * quarter.mWidth) - 1);
    EXPECT_LE(right, PixelX(quarter.mX + 0.5f * quarter.mWidth) + 1);
    EXPECT_GE(bottom, PixelY(quarter.mY - 0.5f * quarter.mHeight) - 1);
    EXPECT_LE(top, PixelY(quarter.mY + 0.5f * quarter.mHeight) + 1);
}

TEST_F(Marks, ShortRestsStackHeadsDownToTheLeft)
{
    struct Case {
        u32 duration;
        int heads;
        bool dot;
    };
    const Case cases[] = {{12, 1, true}, {8, 1, false}, {6, 2, true}, {4, 2, false},
                          {3, 3, true},  {2, 3, false}, {1, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        glClear(GL_COLOR_BUFFER_BIT);
        mRest.Draw(Rest(c.duration));
        Read();
        const float step = mRest.mFlagHead.mHeight;
        const float lastX = -float(c.heads - 1) * 0.421875f * mRest.mFlagHead.mWidth;
        const float lastY = -0.25f * kSize - float(c.heads - 1) * step;
        EXPECT_NEAR(mRest.mFlagHead.mX, lastX, kEps);
        EXPECT_NEAR(mRest.mFlagHead.mY, lastY, kEps);
        EXPECT_NEAR(mRest.mFlagStick.mX, lastX, kEps);
        EXPECT_NEAR(mRest.mFlagStick.mY, lastY - step, kEps);
        EXPECT_EQ(LitIn(0.7f * kSize, -0.05f * kSize, 0.8f * kSize, 0.05f * kSize) > 0, c.dot);
    }
}

TEST_F(Marks, UnknownRestDurationAndUprightStaffs)
{
    try {
        mRest.Draw(Rest(5));
        ADD_FAILURE() << "duration 5 is refused";
    } catch (const BG_Error& error) {
        EXPECT_EQ(std::string(error), "BG_Pause::DrawHorizontal:/n Uknown pause duration");
    }
    glClear(GL_COLOR_BUFFER_BIT);
    mRest.SetVertical(1);
    EXPECT_EQ(mRest.mQuarterRest.mQuarterTurns, 1);
    mRest.Draw(Rest(5));  // nothing, not even the error, on an upright staff
    Read();
    EXPECT_EQ(LitIn(-0.5f, -0.375f, 0.5f, 0.375f), 0);
}

TEST_F(Marks, OctaveMarkLineEndsAtTheLimitAndEndMarkIsAStroke)
{
    BG_OctavePicture picture;
    picture.SetVertical(0);
    picture.SetSize(kSize, kSize);
    picture.SetColor(1.0f, 1.0f, 1.0f);
    picture.mSpeed = 0.001f;
    picture.SetPosition(-0.3f, 0.0f);
    BG_OctaveObject mark;
    mark.mInOctave = 1;
    mark.mUp = 1;
    mark.mLife = 1000;  // would run to x = 0.7
    mark.mState = 2;
    picture.DrawOctave(mark, 0.2f, 100);
    Read();
    const float y = 0.4f * kSize;
    EXPECT_GT(LitIn(0.0f, y - 0.004f, 0.19f, y + 0.004f), 0);
    EXPECT_EQ(LitIn(0.21f, y - 0.004f, 0.5f, y + 0.004f), 0);
    EXPECT_NEAR(picture.mDigit.mY, -0.03f * kSize, kEps) << "8 just below the centre";
    EXPECT_NEAR(picture.mSuffix.mY, 0.25f * kSize, kEps) << "va raised beside it";
    EXPECT_NEAR(picture.mSuffix.mX, -0.3f + 1.5f * picture.mDigit.mWidth, kEps);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));

    // The end of a mark: one short stroke at x and nothing else.
    glClear(GL_COLOR_BUFFER_BIT);
    mark.mInOctave = 0;
    picture.DrawOctave(mark, 0.2f, 100);
    Read();
    int left, right, bottom, top;
    ASSERT_TRUE(LitBox(left, right, bottom, top));
    EXPECT_LE(right - left, 3);
    EXPECT_NEAR(bottom, PixelY(-0.1f * kSize), 1);
    EXPECT_NEAR(top, PixelY(0.4f * kSize), 1);

    // Nothing on upright staffs, nothing for a mark without length.
    glClear(GL_COLOR_BUFFER_BIT);
    mark.mInOctave = 1;
    mark.mLife = 0;
    picture.DrawOctave(mark, 0.2f, 100);
    picture.SetVertical(1);
    mark.mLife = 1000;
    picture.DrawOctave(mark, 0.2f, 100);
    Read();
    EXPECT_EQ(LitIn(-0.5f, -0.375f, 0.5f, 0.375f), 0);
}

TEST_F(Marks, TupletDrawsArcAndNumberUnlessHiddenOrAtItsEnd)
{
    BG_TriolPicture picture;
    picture.LoadPictures();
    picture.SetSize(kSize, kSize);
    picture.mTupletArc.SetColor(1.0f, 1.0f, 1.0f);
    picture.mSpeed = 0.001f;
    picture.SetPosition(0.0f, 0.0f);
    BG_TriolObject tuplet;
    tuplet.mNoteNumber = 3;
    tuplet.mArcLength = 200;
    tuplet.mUp = 0;
    auto lit = [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        picture.DrawTriol(tuplet);
        Read();
        return LitIn(-0.5f, -0.375f, 0.5f, 0.375f);
    };
    EXPECT_GT(lit(), 0);
    EXPECT_NEAR(picture.mTupletArc.mX, 0.1f, kEps);
    EXPECT_NEAR(picture.mTupletArc.mY, -0.05f * kSize, kEps);
    EXPECT_EQ(picture.mTupletArc.mMirror, 0);
    EXPECT_EQ(std::string(picture.mNumber), "3");
    EXPECT_NEAR(picture.mNumber.mX, 0.1f, kEps);
    tuplet.mUp = 1;
    EXPECT_GT(lit(), 0);
    EXPECT_EQ(picture.mTupletArc.mMirror, 1);
    EXPECT_NEAR(picture.mTupletArc.mY, 0.2f * kSize, kEps);

    tuplet.mArc = 0;  // only the number, which needs the font
    picture.mTupletArc.mY = 1.0f;
    lit();
    EXPECT_EQ(picture.mTupletArc.mY, 1.0f) << "no arc placed";
    tuplet.mArc = 1;
    tuplet.mHide = 1;
    EXPECT_EQ(lit(), 0);
    tuplet.mHide = 0;
    tuplet.mEnd = 1;
    EXPECT_EQ(lit(), 0);
}
