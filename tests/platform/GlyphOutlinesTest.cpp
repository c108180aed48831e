#include <gtest/gtest.h>

#include <cmath>

#include "platform/GlyphOutlines.h"

namespace {

// Whether a point lies inside any triangle of a glyph.
bool Covered(const BG_GlyphShape& shape, float x, float y)
{
    const std::vector<float>& t = shape.triangles;
    for (size_t i = 0; i + 5 < t.size(); i += 6) {
        auto side = [&](int a, int b) {
            return (t[i + 2 * b] - t[i + 2 * a]) * (y - t[i + 2 * a + 1]) -
                   (t[i + 2 * b + 1] - t[i + 2 * a + 1]) * (x - t[i + 2 * a]);
        };
        if (side(0, 1) >= 0 && side(1, 2) >= 0 && side(2, 0) >= 0) return true;
    }
    return false;
}

class GlyphOutlinesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sOutlines = new BG_GlyphOutlines;
        ASSERT_EQ(sOutlines->Open("Courier New", true), 0);
    }
    static void TearDownTestSuite()
    {
        delete sOutlines;
        sOutlines = nullptr;
    }
    static BG_GlyphShape Shape(u8 code)
    {
        BG_GlyphShape shape;
        EXPECT_EQ(sOutlines->Shape(code, shape), 0) << int(code);
        return shape;
    }
    static BG_GlyphOutlines* sOutlines;
};

BG_GlyphOutlines* GlyphOutlinesTest::sOutlines = nullptr;

TEST_F(GlyphOutlinesTest, CourierNewResolvesToAMonospacedBoldFace)
{
    // Liberation Mono has Courier New's metrics; DejaVu Sans Mono is the fallback.
    EXPECT_TRUE(sOutlines->FamilyName() == "Liberation Mono" || sOutlines->FamilyName() == "DejaVu Sans Mono")
        << sOutlines->FamilyName();
    EXPECT_NE(sOutlines->FileName().find("Bold"), std::string::npos) << sOutlines->FileName();
    const float advance = Shape('o').advanceX;
    EXPECT_GT(advance, 0.5f);
    EXPECT_LT(advance, 0.7f);
    for (u8 code : {u8('W'), u8('i'), u8(' '), u8('0'), u8(0xE9)}) {
        EXPECT_FLOAT_EQ(Shape(code).advanceX, advance) << int(code);
    }
}

TEST_F(GlyphOutlinesTest, MetricsInEmUnits)
{
    const BG_GlyphShape o = Shape('o');
    const BG_GlyphShape capitalO = Shape('O');
    const BG_GlyphShape g = Shape('g');
    EXPECT_GT(o.blackBoxY, 0.4f);
    EXPECT_LT(o.blackBoxY, 0.65f);
    EXPECT_GT(capitalO.blackBoxY, o.blackBoxY * 1.2f);
    EXPECT_LT(capitalO.blackBoxY, 1.0f);
    EXPECT_LT(g.originY - g.blackBoxY, -0.1f) << "g descends below the base line";
    EXPECT_GT(o.originX, 0.0f);
    EXPECT_NEAR(o.originY, o.blackBoxY, 0.03f) << "o sits on the base line";
    EXPECT_EQ(o.advanceY, 0.0f);
}

// Nonzero winding: the counter of "O" stays empty, the ring is filled; the
// triangles all face forward.
TEST_F(GlyphOutlinesTest, CountersStayEmpty)
{
    const BG_GlyphShape shape = Shape('O');
    ASSERT_FALSE(shape.triangles.empty());
    const float midX = shape.originX + 0.5f * shape.blackBoxX;
    const float midY = shape.originY - 0.5f * shape.blackBoxY;
    EXPECT_FALSE(Covered(shape, midX, midY));
    EXPECT_TRUE(Covered(shape, shape.originX + 0.03f, midY));
    EXPECT_TRUE(Covered(shape, midX, shape.originY - 0.03f));
    EXPECT_FALSE(Covered(shape, shape.originX - 0.02f, midY));
    const std::vector<float>& t = shape.triangles;
    for (size_t i = 0; i + 5 < t.size(); i += 6) {
        const float area = (t[i + 2] - t[i]) * (t[i + 5] - t[i + 1]) - (t[i + 4] - t[i]) * (t[i + 3] - t[i + 1]);
        ASSERT_GT(area, 0.0f) << "triangle " << i / 6;
    }
}

TEST_F(GlyphOutlinesTest, BlankCodesDrawNothingButAdvance)
{
    for (u8 code : {u8(0), u8('\n'), u8(' '), u8(0x7F), u8(0x81), u8(0x9D)}) {
        const BG_GlyphShape shape = Shape(code);
        EXPECT_TRUE(shape.triangles.empty()) << int(code);
        EXPECT_GT(shape.advanceX, 0.0f) << int(code);
    }
}

TEST_F(GlyphOutlinesTest, UpperCodesFollowWindows1252)
{
    struct Case {
        u8 code;
        u32 unicode;
    } cases[] = {{0x41, 0x41}, {0x80, 0x20AC}, {0x81, 0}, {0x8A, 0x0160}, {0x92, 0x2019},
                 {0x9F, 0x0178}, {0xA0, 0xA0},  {0xE9, 0xE9},     {0xFF, 0xFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(BG_GlyphOutlines::Windows1252ToUnicode(c.code), c.unicode) << int(c.code);
    }
    EXPECT_FALSE(Shape(0x80).triangles.empty()) << "the euro sign has a glyph";
    EXPECT_FALSE(Shape(0xE9).triangles.empty()) << "e acute has a glyph";
}

// A name fontconfig knows no monospaced face for falls back to DejaVu Sans
// Mono, and says so.
// FreeType's coverage of a glyph: the ink box of its metrics at the em's
// pixels, fully covered inside, placed from the pen; a quarter pixel's shift
// moves the ink, a blank code has none, and Measure gives Shape's metrics.
TEST_F(GlyphOutlinesTest, RenderGivesTheGlyphsCoverageAtItsSizeAndPlace)
{
    const BG_GlyphShape o = Shape('o');
    BG_GlyphShape measured;
    ASSERT_EQ(sOutlines->Measure('o', measured), 0);
    EXPECT_FLOAT_EQ(measured.blackBoxY, o.blackBoxY);
    EXPECT_FLOAT_EQ(measured.advanceX, o.advanceX);
    EXPECT_TRUE(measured.triangles.empty());

    BG_GlyphBitmap bitmap;
    ASSERT_EQ(sOutlines->Render('o', 40 * 64, 40 * 64, 0, 0, bitmap), 0);
    EXPECT_NEAR(bitmap.width, o.blackBoxX * 40.0f, 2.0f);
    EXPECT_NEAR(bitmap.rows, o.blackBoxY * 40.0f, 2.0f);
    EXPECT_NEAR(bitmap.top, o.originY * 40.0f, 1.0f);
    EXPECT_NEAR(bitmap.left, o.originX * 40.0f, 1.0f);
    ASSERT_EQ(bitmap.coverage.size(), static_cast<size_t>(bitmap.width) * bitmap.rows);
    // The ring of "o": its middle row is full at both sides, empty in the counter.
    const u8* middle = &bitmap.coverage[static_cast<size_t>(bitmap.rows / 2) * bitmap.width];
    EXPECT_EQ(middle[2], 255);
    EXPECT_EQ(middle[bitmap.width / 2], 0);
    EXPECT_EQ(middle[bitmap.width - 3], 255);

    // Half a pixel to the right: the ink's weight moves by half a pixel.
    const auto centre = [](const BG_GlyphBitmap& b) {
        double weight = 0, moment = 0;
        for (int y = 0; y < b.rows; ++y) {
            for (int x = 0; x < b.width; ++x) {
                weight += b.coverage[static_cast<size_t>(y) * b.width + x];
                moment += (x + b.left + 0.5) * b.coverage[static_cast<size_t>(y) * b.width + x];
            }
        }
        return moment / weight;
    };
    BG_GlyphBitmap shifted;
    ASSERT_EQ(sOutlines->Render('o', 40 * 64, 40 * 64, 32, 0, shifted), 0);
    EXPECT_NEAR(centre(shifted) - centre(bitmap), 0.5, 0.05);
    // Wider than high: the em's two sizes stretch the glyph.
    BG_GlyphBitmap wide;
    ASSERT_EQ(sOutlines->Render('o', 80 * 64, 40 * 64, 0, 0, wide), 0);
    EXPECT_NEAR(wide.width, 2 * bitmap.width, 3);
    EXPECT_NEAR(wide.rows, bitmap.rows, 1);

    ASSERT_EQ(sOutlines->Render(' ', 40 * 64, 40 * 64, 0, 0, bitmap), 0);
    EXPECT_EQ(bitmap.width, 0);
    EXPECT_TRUE(bitmap.coverage.empty());
}

TEST(GlyphOutlines, UnknownFaceFallsBackToDejaVuSansMono)
{
    BG_GlyphOutlines outlines;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(outlines.Open("No Such Face Clavorune", true), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outlines.FamilyName(), "DejaVu Sans Mono");
    EXPECT_NE(said.find("\"No Such Face Clavorune\""), std::string::npos) << said;
    EXPECT_NE(said.find("DejaVu Sans Mono Bold"), std::string::npos) << said;
    BG_GlyphShape shape;
    EXPECT_EQ(outlines.Shape('o', shape), 0);
    EXPECT_FALSE(shape.triangles.empty());
}

TEST(GlyphOutlines, ShapeBeforeOpenFails)
{
    BG_GlyphOutlines outlines;
    BG_GlyphShape shape;
    EXPECT_NE(outlines.Shape('o', shape), 0);
}

}  // namespace
