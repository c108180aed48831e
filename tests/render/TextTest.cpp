#include <GL/gl.h>
#include <gtest/gtest.h>

#include "base/Error.h"
#include "render/GLTest.h"
#include "render/OutlineFont.h"
#include "render/StringHelp.h"
#include "render/StringImage.h"

#include <vector>

namespace {

class TextTest : public BG_GLTest {
protected:
    void SetUp() override
    {
        BG_GLTest::SetUp();
        if (gOutlineFont.mListBase == 0) {
            gOutlineFont.Build("Courier New");
        }
    }
    // Lit columns of the whole surface after drawing.
    bool Columns(int& left, int& right)
    {
        Read();
        int bottom, top;
        return LitBox(left, right, bottom, top);
    }
    static BG_StringImage Text(const char* text, float size, int align = 0)
    {
        BG_StringImage image;
        image = text;
        image.SetCharSize(size);
        image.mAlign = align;
        return image;
    }
};

TEST_F(TextTest, InsideOfOStaysEmpty)
{
    BG_StringImage o = Text("O", 0.3f, 1);
    o.SetCapitalHeight(0.5f);
    o.SetPosition(0.0f, 0.0f);
    o.Draw();
    Read();
    int left, right, bottom, top;
    ASSERT_TRUE(LitBox(left, right, bottom, top));
    const int midX = (left + right) / 2, midY = (bottom + top) / 2;
    EXPECT_EQ(At(midX, midY), (BG_Pixel{0, 0, 0, 0})) << "the counter of O is a hole";
    EXPECT_EQ(At(left + 2, midY).r, 255) << "the ring is filled";
    EXPECT_EQ(At(midX, top - 2).r, 255);
    EXPECT_NEAR(top - bottom, 0.5f * kWidth, 0.02f * kWidth) << "capital height as asked";
}

// Every glyph faces forward: text shows with back faces culled and vanishes
// when front faces are culled instead.
TEST_F(TextTest, GlyphsAreFrontFacing)
{
    BG_StringImage text = Text("Clavorune 0123 @&%", 0.05f, 1);
    ASSERT_TRUE(glIsEnabled(GL_CULL_FACE));
    text.Draw();
    int left, right;
    EXPECT_TRUE(Columns(left, right));
    glClear(GL_COLOR_BUFFER_BIT);
    glCullFace(GL_FRONT);
    text.Draw();
    glCullFace(GL_BACK);
    EXPECT_FALSE(Columns(left, right)) << "some glyph has clockwise triangles";
}

TEST_F(TextTest, WidthIsTheAdvanceOfO)
{
    const float width = 0.05f;  // 12.8 pixels per character
    int oneLeft, oneRight, fiveLeft, fiveRight;
    BG_StringImage one = Text("o", width);
    one.SetPosition(-0.4f, 0.0f);
    one.Draw();
    ASSERT_TRUE(Columns(oneLeft, oneRight));
    glClear(GL_COLOR_BUFFER_BIT);
    BG_StringImage five = Text("ooooo", width);
    five.SetPosition(-0.4f, 0.0f);
    five.Draw();
    ASSERT_TRUE(Columns(fiveLeft, fiveRight));
    EXPECT_EQ(fiveLeft, oneLeft);
    EXPECT_NEAR(fiveRight - oneRight, 4 * width * kWidth, 1.0f);
}

TEST_F(TextTest, AlignmentPlacesTheAdvance)
{
    const float width = 0.05f;
    int rightLeft, rightRight, leftLeft, leftRight, centreLeft, centreRight;
    BG_StringImage text = Text("Hallo", width, 2);
    text.SetPosition(0.5f, 0.0f);  // the right edge of the window
    text.Draw();
    ASSERT_TRUE(Columns(rightLeft, rightRight));
    EXPECT_GE(rightRight, kWidth - 0.2f * width * kWidth) << "ends at the right edge";

    glClear(GL_COLOR_BUFFER_BIT);
    text.mAlign = 0;
    text.SetPosition(0.5f - 5 * width, 0.0f);
    text.Draw();
    ASSERT_TRUE(Columns(leftLeft, leftRight));
    EXPECT_EQ(leftLeft, rightLeft);
    EXPECT_EQ(leftRight, rightRight);

    glClear(GL_COLOR_BUFFER_BIT);
    text.mAlign = 1;
    text.SetPosition(0.5f - 2.5f * width, 0.0f);
    text.Draw();
    ASSERT_TRUE(Columns(centreLeft, centreRight));
    EXPECT_NEAR(centreLeft, rightLeft, 1);
    EXPECT_NEAR(centreRight, rightRight, 1);
}

TEST_F(TextTest, ColourAndBaseLine)
{
    BG_StringImage text = Text("x", 0.1f, 1);
    text.SetColor(0.0f, 1.0f, 0.0f);
    text.SetAlpha(0.0f);  // text is always opaque
    text.SetPosition(0.0f, 0.1f);
    text.Draw();
    Read();
    int left, right, bottom, top;
    ASSERT_TRUE(LitBox(left, right, bottom, top));
    EXPECT_EQ(At((left + right) / 2, (bottom + top) / 2), (BG_Pixel{0, 255, 0, 255}));
    // The x-height band is centred on mY.
    EXPECT_NEAR(bottom, PixelY(0.05f), 1);
    EXPECT_NEAR(top, PixelY(0.15f), 2);
    GLfloat colour[4];
    CurrentColor(colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f) << "white again after the text";
    EXPECT_EQ(ModelViewDepth(), 1);
}

TEST_F(TextTest, TextIsPlacedInsideTheCurrentFrame)
{
    BG_Object frame;
    frame.SetPosition(-0.25f, 0.0f);
    BG_StringImage text = Text("o", 0.05f, 1);
    frame.TranslateView();
    text.Draw();
    frame.RestoreView();
    int left, right;
    ASSERT_TRUE(Columns(left, right));
    EXPECT_NEAR(0.5f * (left + right), PixelX(-0.25f), 1.5f);
}

TEST_F(TextTest, EmptyOrNullTextDrawsNothing)
{
    BG_StringImage text = Text("", 0.05f);
    text.SetColor(1.0f, 0.0f, 0.0f);
    text.Draw();
    text.Draw(nullptr);
    GLfloat colour[4];
    CurrentColor(colour);
    EXPECT_EQ(colour[1], 1.0f) << "no colour was set";
    int left, right;
    EXPECT_FALSE(Columns(left, right));

    // Drawing text of zero size is an error, not an empty drawing.
    BG_StringImage unsized;
    EXPECT_THROW(unsized.Draw("o"), BG_Error);
}

TEST_F(TextTest, SizeFactors)
{
    const float top = gOutlineFont.TopFactor();
    const float full = gOutlineFont.HeightFactor();
    EXPECT_GT(top, 1.2f);
    EXPECT_LT(top, 1.6f);
    EXPECT_GT(full, top);
    BG_StringImage text;
    text.SetCapitalHeight(0.04f);
    EXPECT_FLOAT_EQ(text.CapitalHeight(), 0.04f);
    text.SetFullSize(0.06f);
    EXPECT_FLOAT_EQ(text.FullHeight(), 0.06f);
    EXPECT_FLOAT_EQ(text.mWidth, text.mHeight);
    text.SetCapitalSize(0.03f);
    EXPECT_FLOAT_EQ(text.CapitalHeight(), 0.03f);

    BG_OutlineFont unbuilt;
    try {
        unbuilt.TopFactor();
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_OutlineFont::TopFactor:\ngmfBlackBoxY == 0.");
    }
    try {
        unbuilt.HeightFactor();
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_OutlineFont::HeightFactor:\ngmfBlackBoxY == 0.");
    }
    unbuilt.SetSize(0.1f, 0.1f);
    unbuilt.DrawString("o");  // not built: nothing
}

TEST_F(TextTest, BuildingTwiceFails)
{
    BG_OutlineFont font;
    font.Build("Courier New");
    const unsigned base = font.mListBase;
    EXPECT_NE(base, 0u);
    EXPECT_TRUE(glIsList(base + 'o'));
    try {
        font.Build("Courier New");
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_OutlineFont::Build:\nNeed to be cleared befor build new font");
    }
    EXPECT_EQ(font.mListBase, base);
    font.Clear();
    EXPECT_FALSE(glIsList(base + 'o'));
    font.Build("Courier New");
    EXPECT_NE(font.mListBase, 0u);
}

TEST_F(TextTest, HelpPanelScalesToTheWindow)
{
    BG_StringHelp help;
    EXPECT_FLOAT_EQ(help.mX, -0.25f);
    EXPECT_FLOAT_EQ(help.mY, 0.15f);
    help.SetSize(1.0f, 0.75f);
    help.Resize(800, 600);
    EXPECT_FLOAT_EQ(help.mScale, 1.0f);
    help.Resize(1280, 720);
    EXPECT_FLOAT_EQ(help.mScale, 0.75f);
    EXPECT_FLOAT_EQ(help.mStringWidth, 0.0075f);
}

TEST_F(TextTest, HelpPanelDrawsItsRectangleAndStrings)
{
    BG_StringHelp help;  // x -0.25 to 0.25, y -0.15 to 0.15
    help.mStringWidth = help.mStringHeight = 0.05f;
    help.mStringRed = 1.0f;
    BG_StringImage* line = help.AddString("Help", 0.25f, -0.15f);
    EXPECT_EQ(*line, "Help");
    EXPECT_EQ(line->mAlign, 0);
    EXPECT_EQ(line->mRed, 1.0f);
    EXPECT_EQ(line->mGreen, 0.0f);
    help.AddString("%s%d", 0.25f, -0.25f);  // taken as it is, not as a format
    EXPECT_EQ(*help.mStrings.back(), "%s%d");

    help.mVisible = 0;
    help.Draw();
    int left, right;
    EXPECT_FALSE(Columns(left, right)) << "hidden panel";

    help.mVisible = 1;
    help.Draw();
    Read();
    EXPECT_EQ(AtSpace(-0.24f, 0.14f), (BG_Pixel{255, 230, 178, 255}));
    EXPECT_EQ(AtSpace(-0.26f, 0.0f), (BG_Pixel{0, 0, 0, 0}));
    int l, r, b, t;
    ASSERT_TRUE(LitBox(l, r, b, t));
    // Some pixel of the string is red: the strings stand on the panel.
    bool red = false;
    for (int x = PixelX(0.0f); x < PixelX(0.25f) && !red; ++x) {
        for (int y = PixelY(-0.05f); y < PixelY(0.05f) && !red; ++y) {
            red = At(x, y) == BG_Pixel{255, 0, 0, 255};
        }
    }
    EXPECT_TRUE(red);
    EXPECT_EQ(ModelViewDepth(), 1);
}

}  // namespace

// Kept triangles draw what the glyph-by-glyph display lists draw, pixel for
// pixel: both ways for each case, on the same cleared surface. (Text square
// to the window is drawn from the atlas, below; these cases draw from the
// triangles, as turned text always is.)
class KeptTextTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        gOutlineFont.mAtlasText = false;
    }
    void TearDown() override
    {
        gOutlineFont.mAtlasText = true;
        TextTest::TearDown();
    }
    struct Case {
        const char* text;
        float size;
        int align;
        float x, y;
        float angle;  // of an enclosing frame, as the staff pages turn theirs
    };
    std::vector<u8> Picture(const Case& c, bool kept, BG_StringImage& image)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        image = c.text;
        image.SetCharSize(c.size);
        image.mAlign = c.align;
        image.SetPosition(c.x, c.y);
        image.SetColor(0.9f, 0.6f, 0.3f);
        glPushMatrix();
        glRotatef(c.angle, 0.0f, 0.0f, 1.0f);
        if (kept) {
            image.Draw();
        } else {
            image.SetUpFont(gOutlineFont);
            gOutlineFont.DrawString(image.c_str());
        }
        glPopMatrix();
        return Context().ReadPixels();
    }
    // The picture through the display lists and from kept triangles.
    void BothWays(const Case& c, std::vector<u8>& lists, std::vector<u8>& kept)
    {
        BG_StringImage first, second;
        lists = Picture(c, false, first);
        kept = Picture(c, true, second);
        ASSERT_GT(Lit(lists), 20u) << c.text;
    }
    static size_t Lit(const std::vector<u8>& pixels)
    {
        size_t lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] != 0 ? 1 : 0;
        return lit;
    }
    // Every pixel where the two pictures differ lies at an edge of the
    // expected glyphs (lit and dark pixels among its neighbours); answers
    // how many differ.
    static size_t DifferingAtEdges(const Case& c, const std::vector<u8>& expected, const std::vector<u8>& actual)
    {
        auto litAt = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
                   expected[(static_cast<size_t>(y) * kWidth + x) * 4] != 0;
        };
        size_t differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
                if (expected[i] == actual[i]) continue;
                ++differing;
                bool lit3 = false, dark3 = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        (litAt(x + dx, y + dy) ? lit3 : dark3) = true;
                    }
                }
                EXPECT_TRUE(lit3 && dark3) << c.text << ": pixel " << x << "," << y << " is off the glyphs' edges";
            }
        }
        return differing;
    }
    // Each case drawn both ways differs only at the glyphs' edges, in fewer
    // pixels than one in `edgeShare` of those lit, and lights as many pixels
    // within `litShare`.
    void ExpectDifferingOnlyAtEdges(std::initializer_list<Case> cases, size_t edgeShare, double litShare)
    {
        for (const Case& c : cases) {
            std::vector<u8> expected, actual;
            BothWays(c, expected, actual);
            const size_t lit = Lit(expected);
            EXPECT_LT(DifferingAtEdges(c, expected, actual), lit / edgeShare) << c.text;
            EXPECT_NEAR(static_cast<double>(Lit(actual)), static_cast<double>(lit), litShare * lit) << c.text;
        }
    }
};

// An em of 0.1 units is 25.6 pixels here: the glyphs' full outlines.
TEST_F(KeptTextTest, SamePictureAsTheDisplayLists)
{
    const Case cases[] = {
        {"Clavorune 0123 @&%", 0.06f, 1, 0.0f, 0.0f, 0.0f},
        {"do re mi fa", 0.07f, 0, -0.45f, 0.3f, 0.0f},
        {"7 OF 212", 0.08f, 2, 0.45f, -0.3f, 0.0f},
        {"W", 0.4f, 1, 0.0f, 0.0f, 0.0f},
        {"Fr\xC3\xA8re \xE2\x82\xAC", 0.07f, 1, 0.0f, -0.1f, 0.0f},  // UTF-8 through Windows-1252
        {"Gavotte", 0.07f, 0, -0.2f, 0.1f, 90.0f},
        {"Allegretto", 0.07f, 1, 0.1f, 0.0f, 33.0f},
    };
    for (const Case& c : cases) {
        std::vector<u8> expected, actual;
        BothWays(c, expected, actual);
        size_t differing = 0;
        for (size_t i = 0; i < expected.size(); ++i) differing += expected[i] != actual[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << c.text;
    }
}

// Smaller text is drawn from simplified outlines: it may differ from the
// full outlines only at the edges of the glyphs, never by a stroke.
TEST_F(KeptTextTest, SmallTextDiffersOnlyAtTheEdgesOfTheGlyphs)
{
    ExpectDifferingOnlyAtEdges(
        {
            {"Clavorune 0123 @&%", 0.05f, 1, 0.0f, 0.0f, 0.0f},
            {"do re mi fa sol la ti", 0.03f, 0, -0.45f, 0.3f, 0.0f},
            {"Moonlight Sonata", 0.02f, 1, 0.0f, -0.2f, 0.0f},
            {"Allegretto", 0.04f, 1, 0.1f, 0.0f, 33.0f},
        },
        8, 0.05);
}

TEST_F(KeptTextTest, NewTextOrANewFontMakesTheTrianglesAgain)
{
    const Case first{"Ode to Joy", 0.08f, 1, 0.0f, 0.0f, 0.0f};
    const Case second{"Minuet", 0.08f, 1, 0.0f, 0.0f, 0.0f};
    BG_StringImage image, reference;
    Picture(first, true, image);
    EXPECT_EQ(Picture(second, true, image), Picture(second, false, reference)) << "the text changed";
    // The same text again draws the same, however often.
    EXPECT_EQ(Picture(second, true, image), Picture(second, false, reference));
    // A font built anew (a new window's context) is not drawn from the old
    // font's triangles.
    gOutlineFont.Clear();
    EXPECT_EQ(Lit(Picture(second, true, image)), 0u) << "no font, no text";
    gOutlineFont.Build("Courier New");
    EXPECT_EQ(Picture(second, true, image), Picture(second, false, reference));
    // Made small, the same text is made from the simplified glyphs, as a
    // fresh image's is; back at its size, from the full ones again.
    Case small = second;
    small.size = 0.02f;
    BG_StringImage fresh;
    EXPECT_EQ(Picture(small, true, image), Picture(small, true, fresh)) << "the size changed";
    EXPECT_EQ(Picture(second, true, image), Picture(second, false, reference)) << "and back";
}

// Text square to the window comes from the glyph atlas: a pixel at least
// half covered is the text's colour, so it differs from the outlines only at
// the glyphs' edges, at every size the game uses, anywhere on the window.
class AtlasTextTest : public KeptTextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        gOutlineFont.mAtlasText = true;
    }
};

TEST_F(AtlasTextTest, DiffersFromTheOutlinesOnlyAtTheEdgesOfTheGlyphs)
{
    ExpectDifferingOnlyAtEdges(
        {
            {"Clavorune 0123 @&%", 0.06f, 1, 0.0f, 0.0f, 0.0f},
            {"do re mi fa", 0.07f, 0, -0.45f, 0.3f, 0.0f},
            {"7 OF 212", 0.08f, 2, 0.45f, -0.3f, 0.0f},
            {"Fr\xC3\xA8re \xE2\x82\xAC", 0.07f, 1, 0.0f, -0.1f, 0.0f},
            {"Clavorune 0123 @&%", 0.05f, 1, 0.0013f, 0.0021f, 0.0f},
            {"do re mi fa sol la ti", 0.03f, 0, -0.45f, 0.3f, 0.0f},
            {"Moonlight Sonata", 0.02f, 1, 0.0f, -0.2f, 0.0f},
            {"W", 0.4f, 1, 0.0f, 0.0f, 0.0f},
        },
        4, 0.08);
}

// Turned text (a staff page turns its frame) is drawn from the triangles,
// the same picture as the lists.
TEST_F(AtlasTextTest, TurnedTextIsDrawnFromTheOutlines)
{
    for (const Case& c : {Case{"Gavotte", 0.07f, 0, -0.2f, 0.1f, 90.0f}, Case{"Allegretto", 0.07f, 1, 0.1f, 0.0f, 33.0f},
                          Case{"Minuet", 0.07f, 1, 0.0f, 0.0f, 180.0f}}) {
        std::vector<u8> expected, actual;
        BothWays(c, expected, actual);
        EXPECT_EQ(expected, actual) << c.text;
    }
}

TEST_F(AtlasTextTest, GlyphsAreRasterisedOnceAndTheAtlasEmptiesWhenFull)
{
    const Case c{"Ode to Joy", 0.05f, 1, 0.0f, 0.0f, 0.0f};
    BG_StringImage image, fresh;
    const std::vector<u8> first = Picture(c, true, image);
    const std::size_t glyphs = gOutlineFont.Atlas().GlyphCount();
    EXPECT_GT(glyphs, 0u);
    EXPECT_EQ(Picture(c, true, image), first);
    EXPECT_EQ(Picture(c, true, fresh), first) << "another image of the same text";
    EXPECT_EQ(gOutlineFont.Atlas().GlyphCount(), glyphs) << "nothing rasterised again";
    // Text at many sizes fills the atlas; it empties and fills again, and
    // every picture stays the one its text gives.
    const unsigned generation = gOutlineFont.Atlas().Generation();
    BG_StringImage sizes;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 200 && gOutlineFont.Atlas().Generation() == generation; ++i) {
        Picture({alphabet.c_str(), 0.15f + 0.002f * static_cast<float>(i), 1, 0.0f, 0.0f, 0.0f}, true, sizes);
    }
    EXPECT_NE(gOutlineFont.Atlas().Generation(), generation) << "the atlas never filled";
    EXPECT_EQ(Picture(c, true, image), first) << "quads of an emptied atlas are made again";
    // A font built anew starts an atlas of its own.
    gOutlineFont.Clear();
    EXPECT_EQ(Lit(Picture(c, true, image)), 0u) << "no font, no text";
    gOutlineFont.Build("Courier New");
    EXPECT_EQ(Picture(c, true, image), first);
}
