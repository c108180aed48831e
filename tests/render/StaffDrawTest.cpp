// What the staffs and the staff page draw, read back from the surface.
#include <GL/gl.h>

#include "render/StaffDrawFixture.h"
#include "render/StaffPage.h"
#include "render/TrueNotePicture.h"
#include "score/MusicNote.h"

namespace {

// One horizontal treble staff (mode 2), lines 33 to 48: one line distance is
// 0.04 units, about ten pixels.
void MakeTreblePage(BG_StaffPage& page)
{
    page.SetVertical(0);
    page.SetMode(2);
    page.SetTrebleRange(16, 33);
    page.SetTrebleMargins(1, 1);
    page.SetPosition(-0.45f, -0.36f);
    page.SetSize(0.9f, 0.72f);
    page.SetTrebleLineColor(0.0f, 0.0f, 0.0f);
    page.SetTrebleOuterLineColor(0.97f, 0.97f, 0.97f);
    page.SetSpaceColor(1.0f, 1.0f, 1.0f);
    page.SetLineRatio(0.2f);
}

BG_MusicNote Quarter(u32 pitch)
{
    BG_MusicNote note;
    note.mNote = pitch;
    note.mDuration = 16;
    note.mUp = 1;
    note.mStemLength = 5;
    note.mAccidentalOutsideKey = 0;
    return note;
}

class StaffDraw : public BG_StaffDrawTest {
protected:
    void SetUp() override
    {
        BG_StaffDrawTest::SetUp();
        MakeTreblePage(mPage);
        mPage.LoadPictures();
        mNote.LoadPictures();
        mD = mPage.LineDistance();
        mNote.SetSize(2.0f * mD, 2.0f * mD);
    }

    float LineY(u32 line) const { return mPage.mTrebleStaff.mY + mPage.mTrebleStaff.Centre(line); }

    BG_StaffPage mPage;
    BG_TrueNotePicture mNote;
    float mD = 0.0f;
};

}  // namespace

TEST_F(StaffDraw, PointerIsYellowAtItsPlace)
{
    mPage.DrawBody();
    mPage.DrawPointer(mNote, 0.3f);
    Read();
    BG_Object probe;
    probe.SetSize(mNote.mWidth, mNote.mHeight);
    ASSERT_TRUE(mPage.PlaceObject(probe, 0, 40, 0.3f));
    for (u32 line : {34u, 40u, 44u}) EXPECT_TRUE(IsYellow(AtSpace(probe.mX, LineY(line)))) << line;
    EXPECT_TRUE(IsWhite(AtSpace(probe.mX + 0.2f, LineY(40))));
    EXPECT_EQ(mNote.mX, 0.0f) << "the note picture is put back";
}

TEST_F(StaffDraw, NoteOnLine39CrossesTheSecondStaffLine)
{
    mPage.DrawBody();
    const BG_MusicNote g4 = Quarter(67);
    ASSERT_TRUE(mPage.PlaceObject(mNote, 0, 39, 0.5f));
    mNote.Draw(g4);
    Read();
    const float x = mNote.mX;
    EXPECT_TRUE(IsDark(AtSpace(x, LineY(39))));
    EXPECT_TRUE(IsDark(AtSpace(x, LineY(39) + 0.6f * mD))) << "into the space above";
    EXPECT_TRUE(IsDark(AtSpace(x, LineY(39) - 0.6f * mD))) << "into the space below";
    EXPECT_TRUE(IsWhite(AtSpace(x, LineY(39) + 1.5f * mD))) << "not into the next line's space";
    // Away from the note the second line is a line and the spaces are white.
    EXPECT_TRUE(IsDark(AtSpace(x + 0.2f, LineY(39))));
    EXPECT_TRUE(IsWhite(AtSpace(x + 0.2f, LineY(39) + 0.6f * mD)));
}

TEST_F(StaffDraw, LedgerLinesOnlyWhereNeeded)
{
    struct Case {
        u32 line;
        std::vector<u32> ledgers;
    };
    const Case cases[] = {{35, {35}}, {34, {35}}, {39, {}}, {41, {}}, {47, {47}}, {48, {47}}};
    mPage.SetTrebleLineColor(1.0f, 1.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        glClear(GL_COLOR_BUFFER_BIT);
        mPage.DrawLedgerLines(mNote, 0, c.line, 0.5f, 0, 0);
        Read();
        BG_Object probe;
        probe.SetSize(mNote.mWidth, mNote.mHeight);
        ASSERT_TRUE(mPage.PlaceObject(probe, 0, c.line, 0.5f));
        int lit = LitIn(-0.5f, -0.375f, 0.5f, 0.375f);
        if (c.ledgers.empty()) {
            EXPECT_EQ(lit, 0);
        }
        for (u32 ledger : c.ledgers) {
            EXPECT_TRUE(IsWhite(AtSpace(probe.mX, LineY(ledger))));
            EXPECT_TRUE(IsWhite(AtSpace(probe.mX + 1.3f * mD, LineY(ledger))));
            EXPECT_TRUE(IsBlack(AtSpace(probe.mX + 1.8f * mD, LineY(ledger)))) << "beyond 0.75 widths";
        }
        if (!c.ledgers.empty()) {
            EXPECT_TRUE(IsBlack(AtSpace(probe.mX, LineY(c.ledgers.front()) + mD)));
            EXPECT_TRUE(IsBlack(AtSpace(probe.mX, LineY(c.ledgers.back()) - mD)));
        }
    }
}

TEST_F(StaffDraw, LedgerLinesOfAHighNoteStepDownToTheStaff)
{
    // Lines 33 to 52 so that line 49 fits.
    mPage.SetTrebleRange(20, 33);
    mPage.SetTrebleLineColor(1.0f, 1.0f, 1.0f);
    mD = mPage.LineDistance();
    mNote.SetSize(2.0f * mD, 2.0f * mD);
    mPage.DrawLedgerLines(mNote, 0, 49, 0.5f, 0, 0);
    Read();
    EXPECT_TRUE(IsWhite(AtSpace(0.0f, LineY(49))));
    EXPECT_TRUE(IsBlack(AtSpace(0.0f, LineY(48))));
    EXPECT_TRUE(IsWhite(AtSpace(0.0f, LineY(47))));
    EXPECT_TRUE(IsBlack(AtSpace(0.0f, LineY(45))));
}

TEST_F(StaffDraw, ClippingHidesANoteBeyondTheEndOfTheStaff)
{
    mPage.SetupClipPlanes();
    mNote.SetColor(1.0f, 1.0f, 1.0f);
    const BG_MusicNote note = Quarter(72);
    const float right = mPage.mX + mPage.mWidth;
    auto drawAcrossTheEnd = [&] {
        mNote.SetPosition(right, LineY(42));
        mNote.Draw(note);
    };
    drawAcrossTheEnd();
    Read();
    ASSERT_GT(LitIn(right + 1.0f / kWidth, -0.375f, 0.5f, 0.375f), 0) << "unclipped, it shows beyond";

    glClear(GL_COLOR_BUFFER_BIT);
    mPage.EnableClip();
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE1));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE2));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE3));
    drawAcrossTheEnd();
    mPage.DisableClip();
    for (int plane = 0; plane < 4; ++plane) EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + plane));
    Read();
    EXPECT_EQ(LitIn(right + 1.0f / kWidth, -0.375f, 0.5f, 0.375f), 0);
    EXPECT_GT(LitIn(right - mD, -0.375f, right - 1.0f / kWidth, 0.375f), 0) << "the inner half stays";
}

TEST_F(StaffDraw, VerticalPageDrawsUprightStaffsAndClipsOnlyInY)
{
    BG_StaffPage page;
    page.SetVertical(1);
    page.SetBassRange(14, 22);
    page.SetTrebleRange(14, 34);
    page.SetPosition(-0.4f, -0.36f);
    page.SetSize(0.8f, 0.72f);
    page.SetBassLineColor(0.0f, 0.0f, 0.0f);
    page.SetTrebleLineColor(0.0f, 0.0f, 0.0f);
    page.SetSpaceColor(1.0f, 1.0f, 1.0f);
    page.DrawBody();
    Read();
    const BG_Staff& treble = page.mTrebleStaff;
    const BG_Staff& bass = page.mBassStaff;
    EXPECT_LT(bass.mX, treble.mX) << "bass on the left";
    for (float y : {-0.3f, 0.0f, 0.3f}) {
        EXPECT_TRUE(IsDark(AtSpace(treble.mX + treble.Centre(39), y))) << y;
        EXPECT_TRUE(IsWhite(AtSpace(treble.mX + treble.Centre(40), y))) << y;
        EXPECT_TRUE(IsDark(AtSpace(bass.mX + bass.Centre(29), y))) << y;
        EXPECT_FALSE(IsDark(AtSpace(bass.mX + bass.Centre(23), y))) << "a faint guide, not a line";
    }
    page.SetupClipPlanes();
    page.EnableClip();
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE1));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE2));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE3));
    page.DisableClip();
}

TEST_F(StaffDraw, KeySignatureSignsFollowTheClefOneWidthApart)
{
    BG_Staff& staff = mPage.mTrebleStaff;
    const float lineDistance = staff.LineDistance();
    const u32 lines[3] = {41, 44, 40};
    for (u32 count = 1; count <= 3; ++count) {
        mPage.DrawKeySignature(0, 0, count, 1);
        const u32 i = count - 1;
        EXPECT_NEAR(staff.mFlat.mX,
                    staff.mX + 0.5f * staff.mFlat.mWidth + staff.ClefLength() + float(i) * staff.mFlat.mWidth,
                    1e-5f);
        // The flat's bowl sits on its line: the picture is one line distance higher.
        EXPECT_NEAR(staff.mFlat.mY, LineY(lines[i]) + lineDistance, 1e-5f);
    }
    mPage.DrawKeySignature(0, 0, 1, 0);
    EXPECT_NEAR(staff.mSharp.mY, LineY(45), 1e-5f);
    EXPECT_THROW(mPage.DrawKeySignature(0, 0, 8, 0), BG_Error);
}

TEST_F(StaffDraw, TimeSignatureShowsBeatsOverNoteValue)
{
    BG_Staff& staff = mPage.mTrebleStaff;
    mPage.DrawTactBitNumber(3, 16, 0, 0);
    EXPECT_EQ(std::string(staff.mUpperNumber), "3");
    EXPECT_EQ(std::string(staff.mLowerNumber), "4");
    EXPECT_NEAR(staff.mUpperNumber.mY, LineY(43), 1e-5f);
    EXPECT_NEAR(staff.mLowerNumber.mY, LineY(38), 1e-5f);
    mPage.DrawTactBitNumber(3, 8, 2, 1);
    EXPECT_EQ(std::string(staff.mLowerNumber), "8");
    EXPECT_NEAR(staff.mLowerNumber.mX,
                staff.mX + 0.5f * staff.NumberLength() + staff.ClefLength() + 2.0f * staff.SignLength(1), 1e-5f);
    try {
        mPage.DrawTactBitNumber(3, 0, 0, 0);
        ADD_FAILURE() << "a zero bit duration is refused";
    } catch (const BG_Error& error) {
        EXPECT_EQ(std::string(error), "BG_Staff::DrawTactBitNumber:/n Zero bit duration");
    }
    // Upright staffs show no time signature.
    BG_StaffPage page;
    page.SetTrebleRange(16, 33);
    page.SetSize(0.5f, 0.5f);
    page.DrawTactBitNumber(5, 16, 0, 0);
    EXPECT_EQ(std::string(page.mTrebleStaff.mUpperNumber), "");
}

TEST_F(StaffDraw, BraceFillsItsBoxLeftOfTheStaffs)
{
    BG_StaffPage page;
    page.SetVertical(0);
    page.SetBassRange(12, 22);
    page.SetTrebleRange(12, 36);
    page.SetPosition(-0.3f, -0.3f);
    page.SetSize(0.7f, 0.6f);
    page.mBracket.SetColor(1.0f, 1.0f, 1.0f);
    page.DrawBracket();
    Read();
    const BG_Bracket& brace = page.mBracket;
    ASSERT_TRUE(brace.mVisible);
    int left, right, bottom, top;
    ASSERT_TRUE(LitBox(left, right, bottom, top));
    EXPECT_NEAR(left, PixelX(brace.mX), 1);
    EXPECT_NEAR(right, PixelX(brace.mX + brace.mWidth), 1);
    // The two ends taper to points thinner than a pixel.
    EXPECT_NEAR(bottom, PixelY(brace.mY - 0.5f * brace.mHeight), 3);
    EXPECT_NEAR(top, PixelY(brace.mY + 0.5f * brace.mHeight), 3);
    EXPECT_TRUE(IsBlack(AtSpace(brace.mX + 0.9f * brace.mWidth, brace.mY))) << "hollow behind its point";
}

// On cleared ground the spaces of the clear colour are left as cleared: the
// same picture as drawing them, whatever the clear colour; spaces of another
// colour are still drawn.
TEST_F(StaffDraw, OnClearedGroundTheBodyLooksTheSame)
{
    const struct {
        float clear;  // grey of the clear colour
        float space;  // grey of the spaces
    } cases[] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.8f}, {0.8f, 0.8f}};
    for (const auto& c : cases) {
        mPage.SetSpaceColor(c.space, c.space, c.space);
        glClearColor(c.clear, c.clear, c.clear, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        mPage.DrawBody();
        const std::vector<u8> drawn = Context().ReadPixels();
        glClear(GL_COLOR_BUFFER_BIT);
        mPage.DrawBody(true);
        EXPECT_EQ(Context().ReadPixels(), drawn) << "clear " << c.clear << ", spaces " << c.space;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}
