// The staffs' and the staff page's arithmetic: lines and fractions of the
// length become positions, on horizontal and vertical staffs of both clefs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Error.h"
#include "render/BaseStaff.h"
#include "render/StaffPage.h"
#include "render/TrebleStaff.h"

namespace {

constexpr float kEps = 1e-5f;

// A horizontal treble staff at (-0.5, -0.1), 1.0 x 0.2, lines 30 to 47 with
// margins 1 and 1: one line distance is exactly 0.01.
void MakeHorizontalTreble(BG_TrebleStaff& staff)
{
    staff.SetVertical(0);
    staff.SetRange(18, 30);
    staff.SetMargins(1, 1);
    staff.SetSize(1.0f, 0.2f);
    staff.SetPosition(-0.5f, -0.1f);
}

// A vertical bass staff at (-0.2, -0.3), 0.2 x 0.6, lines 20 to 37.
void MakeVerticalBass(BG_BaseStaff& staff)
{
    staff.SetVertical(1);
    staff.SetRange(18, 20);
    staff.SetMargins(1, 1);
    staff.SetSize(0.2f, 0.6f);
    staff.SetPosition(-0.2f, -0.3f);
}

BG_Object Probe(float w, float h)
{
    BG_Object object;
    object.SetSize(w, h);
    return object;
}

}  // namespace

TEST(StaffGeometry, LineDistanceAndCentreFollowRangeAndMargins)
{
    BG_TrebleStaff staff;
    staff.SetVertical(0);
    staff.SetRange(23, 30);
    staff.SetMargins(1, 1);
    staff.SetSize(1.0f, 0.25f);
    EXPECT_NEAR(staff.LineDistance(), 0.01f, kEps);
    EXPECT_NEAR(staff.Centre(30), 0.015f, kEps);
    // The size table follows the line distance.
    EXPECT_NEAR(staff.mTrebleClef.mWidth, 0.04f, kEps);
    EXPECT_NEAR(staff.mTrebleClef.mHeight, 0.12f, kEps);
    EXPECT_NEAR(staff.ClefLength(), 0.04f, kEps);
    EXPECT_NEAR(staff.SignLength(1), 0.02f, kEps);
    EXPECT_NEAR(staff.NumberLength(), 0.02f, kEps);

    // Upright, the same staff measures across in width and exchanges sizes.
    staff.SetVertical(1);
    staff.SetSize(0.25f, 1.0f);
    EXPECT_NEAR(staff.LineDistance(), 0.01f, kEps);
    EXPECT_NEAR(staff.mTrebleClef.mWidth, 0.12f, kEps);
    EXPECT_NEAR(staff.mTrebleClef.mHeight, 0.04f, kEps);
    EXPECT_NEAR(staff.ClefLength(), 0.04f, kEps);
}

TEST(StaffGeometry, ThicknessSharesTwoLineDistancesBetweenLineAndSpace)
{
    BG_TrebleStaff staff;
    MakeHorizontalTreble(staff);
    const float d = staff.LineDistance();
    for (u32 line = 30; line < 48; ++line) EXPECT_NEAR(staff.Thickness(line), d, kEps) << line;
    staff.mLineRatio = 0.2f;
    EXPECT_NEAR(staff.Thickness(39), d / 3.0f, kEps);
    EXPECT_NEAR(staff.Thickness(40), 5.0f * d / 3.0f, kEps);
    EXPECT_NEAR(staff.Thickness(39) + staff.Thickness(40), 2.0f * d, kEps);
    // Start and End stay inside the staff, even for the first and last line.
    staff.SetMargins(0, 0);
    EXPECT_GE(staff.Start(30), 0.0f);
    EXPECT_LE(staff.End(47), staff.mHeight);
}

struct PlacementCase {
    bool vertical;
    u32 line;
    float fraction;
    float size;
    bool fits;
    float x;
    float y;
};

TEST(StaffGeometry, PlaceObjectTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PlacementCase cases[] = {
        // Horizontal treble: y = -0.1 + (line - 30 + 1.5) * 0.01.
        {false, 39, 0.0f, 0.02f, true, -0.49f, 0.005f},
        {false, 39, 1.0f, 0.02f, true, 0.49f, 0.005f},
        {false, 39, 0.5f, 0.02f, true, 0.0f, 0.005f},
        {false, 30, 0.25f, 0.02f, true, -0.245f, -0.085f},
        {false, 47, 0.75f, 0.02f, true, 0.245f, 0.085f},
        {false, 29, 0.5f, 0.02f, false, 0, 0},   // below the drawn range
        {false, 48, 0.5f, 0.02f, false, 0, 0},   // first + count
        {false, 39, -0.01f, 0.02f, false, 0, 0},
        {false, 39, 1.01f, 0.02f, false, 0, 0},
        {false, 39, nan, 0.02f, false, 0, 0},
        {false, 39, 0.5f, 1.5f, false, 0, 0},    // longer than the staff
        {false, 39, 0.0f, 1.0f, true, 0.0f, 0.005f},  // exactly as long
        // Vertical bass: x = -0.2 + (line - 20 + 1.5) * 0.01, fraction 0 at the top.
        {true, 25, 0.0f, 0.02f, true, -0.135f, 0.29f},
        {true, 25, 1.0f, 0.02f, true, -0.135f, -0.29f},
        {true, 25, 0.25f, 0.02f, true, -0.135f, 0.145f},
        {true, 37, 0.5f, 0.02f, true, -0.015f, 0.0f},
        {true, 19, 0.5f, 0.02f, false, 0, 0},
        {true, 38, 0.5f, 0.02f, false, 0, 0},
        {true, 25, 0.5f, 0.7f, false, 0, 0},
    };
    BG_TrebleStaff treble;
    MakeHorizontalTreble(treble);
    BG_BaseStaff bass;
    MakeVerticalBass(bass);
    for (const PlacementCase& c : cases) {
        const BG_Staff& staff = c.vertical ? static_cast<const BG_Staff&>(bass) : treble;
        BG_Object object = Probe(c.size, c.size);
        object.SetPosition(7.0f, 7.0f);
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical" : "horizontal") << " line "
                                        << c.line << " fraction " << c.fraction);
        ASSERT_EQ(staff.PlaceObject(object, c.line, c.fraction), c.fits ? 1u : 0u);
        if (c.fits) {
            EXPECT_NEAR(object.mX, c.x, kEps);
            EXPECT_NEAR(object.mY, c.y, kEps);
        } else {
            EXPECT_EQ(object.mX, 7.0f);  // untouched
            EXPECT_EQ(object.mY, 7.0f);
        }
    }
}

// From a placed position back to the line and the fraction.
TEST(StaffGeometry, PlacedPositionsLeadBackToLineAndFraction)
{
    BG_TrebleStaff treble;
    MakeHorizontalTreble(treble);
    BG_BaseStaff bass;
    MakeVerticalBass(bass);
    for (BG_Staff* staff : {static_cast<BG_Staff*>(&treble), static_cast<BG_Staff*>(&bass)}) {
        const float d = staff->LineDistance();
        const float size = 2.0f * d;
        for (u32 line = staff->mFirstLine; line <= staff->LastLine(); ++line) {
            for (float fraction : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
                BG_Object object = Probe(size, size);
                ASSERT_TRUE(staff->PlaceObject(object, line, fraction));
                const float across = staff->mVertical ? object.mX - staff->mX : object.mY - staff->mY;
                const float back = across / d - 0.5f - float(staff->mMarginBelow) + float(staff->mFirstLine);
                EXPECT_NEAR(back, float(line), 1e-3f);
                const float along = staff->mVertical
                                        ? (staff->mY + staff->mHeight - 0.5f * size - object.mY)
                                        : (object.mX - staff->mX - 0.5f * size);
                EXPECT_NEAR(along / (staff->Length() - size), fraction, 1e-4f);
            }
        }
    }
}

TEST(StaffGeometry, PlaceObjectBesideShiftsAlongAndStaysInside)
{
    BG_TrebleStaff treble;
    MakeHorizontalTreble(treble);
    BG_Object object = Probe(0.02f, 0.02f);
    ASSERT_TRUE(treble.PlaceObjectBeside(object, 39, 0.5f, 0, 1));
    EXPECT_NEAR(object.mX, 0.0f, kEps);
    ASSERT_TRUE(treble.PlaceObjectBeside(object, 39, 0.5f, 1, 1));
    EXPECT_NEAR(object.mX, 0.018f, kEps);
    ASSERT_TRUE(treble.PlaceObjectBeside(object, 39, 0.5f, 1, 0));
    EXPECT_NEAR(object.mX, -0.018f, kEps);
    // At the ends the shift is cut so that the object stays on the staff.
    ASSERT_TRUE(treble.PlaceObjectBeside(object, 39, 0.0f, 1, 0));
    EXPECT_NEAR(object.mX, -0.49f, kEps);
    ASSERT_TRUE(treble.PlaceObjectBeside(object, 39, 1.0f, 1, 1));
    EXPECT_NEAR(object.mX, 0.49f, kEps);
    EXPECT_FALSE(treble.PlaceObjectBeside(object, 60, 0.5f, 1, 1));

    // Upright, forward is down.
    BG_BaseStaff bass;
    MakeVerticalBass(bass);
    ASSERT_TRUE(bass.PlaceObjectBeside(object, 25, 0.5f, 1, 1));
    EXPECT_NEAR(object.mY, -0.018f, kEps);
    ASSERT_TRUE(bass.PlaceObjectBeside(object, 25, 0.0f, 1, 0));
    EXPECT_NEAR(object.mY, 0.29f, kEps);
}

TEST(StaffGeometry, PlaceObjectAtLevelTakesFractionalLines)
{
    BG_TrebleStaff treble;
    MakeHorizontalTreble(treble);
    BG_Object object = Probe(0.02f, 0.02f);
    ASSERT_TRUE(treble.PlaceObjectAtLevel(object, 39.5f, 0.5f));
    EXPECT_NEAR(object.mY, 0.01f, kEps);
    EXPECT_TRUE(treble.PlaceObjectAtLevel(object, 30.0f, 0.5f));
    EXPECT_TRUE(treble.PlaceObjectAtLevel(object, 48.0f, 0.5f));  // first + count is still allowed
    EXPECT_FALSE(treble.PlaceObjectAtLevel(object, 29.9f, 0.5f));
    EXPECT_FALSE(treble.PlaceObjectAtLevel(object, 48.1f, 0.5f));
    EXPECT_FALSE(treble.PlaceObjectAtLevel(object, 39.0f, 1.5f));
    EXPECT_FALSE(treble.PlaceObjectAtLevel(object, std::nanf(""), 0.5f));
}

TEST(StaffGeometry, RangeLimitsKeepCountsBounded)
{
    BG_TrebleStaff staff;
    staff.SetVertical(0);
    staff.SetSize(1.0f, 0.2f);
    staff.SetRange(0, 60);
    EXPECT_EQ(staff.mLineCount, 1u);
    EXPECT_EQ(staff.mFirstLine, 60u);
    EXPECT_NEAR(staff.LineDistance(), 0.2f / 3.0f, kEps);
    // A range computed from a wrapped difference is kept drawable.
    staff.SetRange(0xFFFFFFF0u, 20);
    EXPECT_EQ(staff.mLineCount, BG_Staff::kMaxLineCount);
    staff.SetRange(10, 0xFFFFFFFEu);
    EXPECT_EQ(staff.LastLine(), 0xFFFFFFFFu);
    EXPECT_FALSE(staff.IsOutside(0xFFFFFFFFu));
    EXPECT_TRUE(staff.IsOutside(5));
}

TEST(StaffGeometry, ClefTablesOfBothStaffs)
{
    BG_TrebleStaff treble;
    BG_BaseStaff bass;
    struct Row {
        u32 line;
        u32 trebleIn, trebleAbove, trebleBelow, bassIn, bassAbove, bassBelow;
    };
    const Row rows[] = {
        {23, 0, 0, 1, 0, 0, 1}, {24, 0, 0, 1, 1, 0, 0}, {34, 0, 0, 1, 1, 0, 0},
        {35, 0, 0, 1, 0, 1, 0}, {36, 1, 0, 0, 0, 1, 0}, {46, 1, 0, 0, 0, 1, 0},
        {47, 0, 1, 0, 0, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(treble.IsInStaff(r.line), r.trebleIn);
        EXPECT_EQ(treble.IsAbove(r.line), r.trebleAbove);
        EXPECT_EQ(treble.IsBelow(r.line), r.trebleBelow);
        EXPECT_EQ(bass.IsInStaff(r.line), r.bassIn);
        EXPECT_EQ(bass.IsAbove(r.line), r.bassAbove);
        EXPECT_EQ(bass.IsBelow(r.line), r.bassBelow);
    }
    EXPECT_TRUE(treble.IsCLine(42));
    EXPECT_TRUE(bass.IsCLine(28));
    EXPECT_FALSE(bass.IsCLine(42));
    EXPECT_EQ(treble.UpperNumberLine(), 43u);
    EXPECT_EQ(treble.LowerNumberLine(), 38u);
    EXPECT_EQ(bass.UpperNumberLine(), 31u);
    EXPECT_EQ(bass.LowerNumberLine(), 26u);
    // Three flats on the treble staff: B, E, A.
    EXPECT_EQ(treble.KeyFlatLine(0, 0), 41u);
    EXPECT_EQ(treble.KeyFlatLine(1, 0), 44u);
    EXPECT_EQ(treble.KeyFlatLine(2, 0), 40u);
    EXPECT_EQ(treble.KeySharpLine(0, 0), 45u);
    // The other clef's signs are those of the other staff moved 12 lines.
    for (u32 i = 0; i < 7; ++i) {
        EXPECT_EQ(treble.KeyFlatLine(i, 1), bass.KeyFlatLine(i, 0) + 12);
        EXPECT_EQ(treble.KeySharpLine(i, 1), bass.KeySharpLine(i, 0) + 12);
        EXPECT_EQ(bass.KeyFlatLine(i, 1), treble.KeyFlatLine(i, 0) - 12);
        EXPECT_EQ(bass.KeySharpLine(i, 1), treble.KeySharpLine(i, 0) - 12);
    }
}

TEST(StaffGeometry, KeySignatureIndexBeyondSevenFails)
{
    BG_TrebleStaff treble;
    BG_BaseStaff bass;
    auto text = [](auto&& call) {
        try {
            call();
        } catch (const BG_Error& error) {
            return std::string(error);
        }
        return std::string("no error");
    };
    EXPECT_EQ(text([&] { treble.KeyFlatLine(7, 0); }),
              "BG_TrebleStaff::KeyFlatLine: key alteration is more than 7");
    EXPECT_EQ(text([&] { treble.KeySharpLine(9, 1); }),
              "BG_TrebleStaff::KeySharpLine: key alteration is more than 7");
    EXPECT_EQ(text([&] { bass.KeyFlatLine(7, 1); }),
              "BG_BaseStaff::KeyFlatLine: key alteration is more than 7");
    EXPECT_EQ(text([&] { bass.KeySharpLine(7, 0); }),
              "BG_BaseStaff::KeySharpLine: key alteration is more than 7");
}

TEST(StaffPageLayout, HorizontalPageSharesItsHeightAndPlacesBraceAndNumber)
{
    BG_StaffPage page;
    page.SetVertical(0);
    page.SetBassRange(8, 25);
    page.SetTrebleRange(8, 38);
    page.SetPosition(-0.5f, -0.2f);
    page.SetSize(1.0f, 0.4f);
    EXPECT_NEAR(page.mBassStaff.mHeight, 0.2f, kEps);
    EXPECT_NEAR(page.mTrebleStaff.mHeight, 0.2f, kEps);
    EXPECT_NEAR(page.mTrebleStaff.mY, 0.0f, kEps);
    EXPECT_NEAR(page.LineDistance(), 0.02f, kEps);
    BG_Object probe;
    ASSERT_TRUE(page.PlaceObject(probe, 1, 25, 0.0f));
    EXPECT_NEAR(probe.mY, -0.17f, kEps);
    ASSERT_TRUE(page.PlaceObject(probe, 0, 45, 0.0f));
    EXPECT_NEAR(probe.mY, 0.17f, kEps);
    ASSERT_TRUE(page.mBracket.mVisible);
    EXPECT_NEAR(page.mBracket.mHeight, 0.34f, kEps);
    EXPECT_NEAR(page.mBracket.mWidth, 0.34f / 15.0f, kEps);
    EXPECT_NEAR(page.mBracket.mX, -0.5f - 0.34f / 15.0f, kEps);
    EXPECT_NEAR(page.mBracket.mY, 0.0f, kEps);
    // The number takes the character size of the layout before.
    page.SetPosition(-0.5f, -0.2f);
    ASSERT_TRUE(page.mMeasureNumber.mVisible);
    EXPECT_NEAR(page.mMeasureNumber.mWidth, 0.02f, kEps);
    EXPECT_NEAR(page.mMeasureNumber.mX, -0.51f, kEps);
    EXPECT_NEAR(page.mMeasureNumber.mY, 0.19f, kEps);

    // A treble range that stops below line 45 leaves both hidden.
    page.SetTrebleRange(6, 38);
    EXPECT_FALSE(page.mBracket.mVisible);
    EXPECT_FALSE(page.mMeasureNumber.mVisible);
}

TEST(StaffPageLayout, VerticalPagePutsTheBassStaffLeft)
{
    BG_StaffPage page;
    page.SetBassRange(10, 20);   // total 12
    page.SetTrebleRange(22, 30); // total 24
    page.SetPosition(-0.3f, -0.3f);
    page.SetSize(0.36f, 0.6f);
    EXPECT_NEAR(page.mBassStaff.mWidth, 0.12f, kEps);
    EXPECT_NEAR(page.mTrebleStaff.mWidth, 0.24f, kEps);
    EXPECT_NEAR(page.mTrebleStaff.mX, -0.18f, kEps);
    EXPECT_NEAR(page.mBassStaff.LineDistance(), page.mTrebleStaff.LineDistance(), kEps);
    EXPECT_NEAR(page.Length(), 0.6f, kEps);
}

TEST(StaffPageLayout, ModesChooseStaffsAndCounts)
{
    BG_StaffPage page;
    page.SetVertical(0);
    page.SetBassRange(20, 20);
    page.SetTrebleRange(20, 30);
    page.SetPosition(-0.5f, -0.2f);
    page.SetSize(1.0f, 0.4f);
    EXPECT_EQ(page.TotalLineCount(), 30u);
    EXPECT_EQ(page.FirstLine(), 20u);
    EXPECT_EQ(page.LastLine(), 49u);
    EXPECT_EQ(page.StaffFor(1), &page.mBassStaff);
    EXPECT_EQ(page.StaffFor(0), &page.mTrebleStaff);
    EXPECT_EQ(page.StaffFor(2), &page.mTrebleStaff);

    page.SetMode(1);
    BG_Object object;
    EXPECT_FALSE(page.PlaceObject(object, 0, 40, 0.5f));
    EXPECT_TRUE(page.PlaceObject(object, 1, 30, 0.5f));
    EXPECT_EQ(page.TotalLineCount(), 20u);
    EXPECT_NEAR(page.LineDistance(), page.mBassStaff.LineDistance(), kEps);
    EXPECT_NEAR(page.LineDistance(), 0.4f / 22.0f, kEps);
    EXPECT_EQ(page.LastLine(), 39u);
    EXPECT_FALSE(page.mTrebleStaff.mVisible);
    EXPECT_EQ(page.StaffFor(2), &page.mBassStaff);

    page.SetMode(2);
    EXPECT_FALSE(page.PlaceObject(object, 1, 30, 0.5f));
    EXPECT_EQ(page.StaffFor(2), nullptr);
    EXPECT_EQ(page.FirstLine(), 30u);
    EXPECT_FALSE(page.mBassStaff.mVisible);

    page.SetMode(7);  // acts as 0
    EXPECT_TRUE(page.mBassStaff.mVisible);
    EXPECT_TRUE(page.mTrebleStaff.mVisible);
    EXPECT_EQ(page.TotalLineCount(), 30u);
}

TEST(StaffPageLayout, WrittenLineTable)
{
    struct Row {
        u32 pitch, flat, left, keySwitched, inOctave, line;
    };
    const Row rows[] = {
        {60, 0, 1, 1, 0, 23}, {60, 0, 0, 1, 0, 47}, {72, 0, 0, 0, 1, 35}, {48, 0, 1, 0, 1, 35},
        {60, 0, 0, 1, 1, 47}, {60, 0, 1, 1, 1, 23}, {61, 1, 0, 0, 0, 36}, {61, 0, 0, 0, 0, 35},
        // Low notes under a clef change or an octave mark stop at line 0.
        {0, 0, 1, 1, 0, 0},   {5, 0, 0, 0, 1, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BG_StaffPage::WrittenLine(r.pitch, r.flat, r.left, r.keySwitched, r.inOctave), r.line)
            << r.pitch << " " << r.left << " " << r.keySwitched << " " << r.inOctave;
}

TEST(StaffPageLayout, ClipPlanesFollowTheRectangle)
{
    BG_StaffPage page;
    page.SetPosition(-0.4f, -0.3f);
    page.SetSize(0.8f, 0.5f);
    page.SetupClipPlanes();
    const double expected[4][4] = {{0, 1, 0, 0.3}, {0, -1, 0, 0.2}, {1, 0, 0, 0.4}, {-1, 0, 0, 0.4}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(page.mClipPlanes[i][j], expected[i][j], 1e-6) << i << j;
}
