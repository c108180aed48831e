#include <GL/gl.h>
#include <gtest/gtest.h>

#include "base/Error.h"
#include "common/BmpWriter.h"
#include "render/GLTest.h"
#include "render/IconTextureCartoon.h"
#include "common/TempFolder.h"
#include "render/Texture.h"

namespace {

class TextureTest : public BG_GLTest {
protected:
    // A mask and image pair in Data/; the mask is grey with the given reds.
    static void WritePair(const std::string& stem, const BG_TestPicture& image, const BG_TestPicture& mask)
    {
        BG_WriteBmp("Data/" + stem + "_image.bmp", image, BG_BmpLayout::Bits24);
        BG_WriteBmp("Data/" + stem + "_mask.bmp", mask, BG_BmpLayout::Bits24);
    }
    static void WriteSolidPair(const std::string& stem, int w, int h, u8 r, u8 g, u8 b, u8 maskRed)
    {
        WritePair(stem, BG_TestPicture(w, h, r, g, b), BG_TestPicture(w, h, maskRed, maskRed, maskRed));
    }
    static std::string LoadError(const std::string& mask, const std::string& image)
    {
        BG_Bitmap bitmap;
        try {
            bitmap.LoadMaskImage(mask, image);
        } catch (const BG_Error& e) {
            return e;
        }
        return "no error";
    }
    // Fills the middle of the surface with the texture: x and y from -0.25 to 0.25.
    template <typename T>
    static void DrawCentred(T& texture)
    {
        texture.SetPosition(0.0f, 0.0f);
        texture.SetSize(0.5f, 0.5f);
        texture.Draw();
    }

    WorkingFolder mFolder;
};

TEST_F(TextureTest, MaskRedBecomesAlphaAndColoursComeFromTheImage)
{
    BG_TestPicture image(4, 1);
    BG_TestPicture mask(4, 1);
    const u8 reds[4] = {0, 128, 255, 64};
    for (int x = 0; x < 4; ++x) {
        image.Set(x, 0, static_cast<u8>(10 + x), 20, 30);
        mask.Set(x, 0, reds[x], 77, 200);  // green and blue of the mask are not read
    }
    WritePair("alpha", image, mask);
    BG_Bitmap bitmap;
    bitmap.LoadMaskImage("Data/alpha_mask.bmp", "Data/alpha_image.bmp");
    ASSERT_NE(bitmap.mTexture, 0u);
    u8 texels[16] = {};
    glBindTexture(GL_TEXTURE_2D, bitmap.mTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    const u8 alphas[4] = {255, 127, 0, 191};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(texels[x * 4 + 0], 10 + x);
        EXPECT_EQ(texels[x * 4 + 1], 20);
        EXPECT_EQ(texels[x * 4 + 2], 30);
        EXPECT_EQ(texels[x * 4 + 3], alphas[x]) << "mask red " << int(reds[x]);
    }
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
}

TEST_F(TextureTest, IconBlendsByMaskAndSkipsTransparentTexels)
{
    // Left half opaque white, right quarter half transparent, last quarter transparent.
    BG_TestPicture image(4, 1, 255, 255, 255);
    BG_TestPicture mask(4, 1);
    mask.Set(2, 0, 128, 128, 128);
    mask.Set(3, 0, 255, 255, 255);
    WritePair("icon", image, mask);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    BG_IconTexture icon;
    icon.LoadMaskImage("Data/icon_mask.bmp", "Data/icon_image.bmp");
    DrawCentred(icon);
    Read();
    EXPECT_EQ(AtSpace(-0.2f, 0.0f), (BG_Pixel{255, 255, 255, 255}));
    BG_Pixel half = AtSpace(0.05f, 0.0f);
    EXPECT_NEAR(half.r, 127, 1);
    EXPECT_NEAR(half.b, 255, 1);
    EXPECT_EQ(AtSpace(0.2f, 0.0f), (BG_Pixel{0, 0, 255, 255})) << "a fully transparent texel is not drawn";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TextureTest, ColourTintsAndIsPutBackToWhite)
{
    WriteSolidPair("white", 2, 2, 255, 255, 255, 0);
    BG_IconTexture icon;
    icon.LoadMaskImage("Data/white_mask.bmp", "Data/white_image.bmp");
    icon.SetColor(1.0f, 0.0f, 0.0f, 0.5f);
    DrawCentred(icon);
    Read();
    BG_Pixel p = AtSpace(0.0f, 0.0f);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    GLfloat color[4];
    CurrentColor(color);
    EXPECT_EQ(color[0] + color[1] + color[2] + color[3], 4.0f) << "the current colour is opaque white again";

    // An untinted texture leaves the current colour as it was (and is modulated by it).
    BG_Texture plain;
    plain.SetBitmap(icon.mBitmap);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    DrawCentred(plain);
    CurrentColor(color);
    EXPECT_EQ(color[0], 0.0f);
    EXPECT_EQ(color[1], 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Read();
    EXPECT_EQ(AtSpace(0.0f, 0.0f), (BG_Pixel{0, 255, 0, 255}));
}

TEST_F(TextureTest, InvisibleOrTransparentDrawsNothing)
{
    WriteSolidPair("white", 2, 2, 255, 255, 255, 0);
    BG_IconTexture icon;
    icon.LoadMaskImage("Data/white_mask.bmp", "Data/white_image.bmp");
    icon.SetAlpha(0.0f);
    DrawCentred(icon);
    icon.SetAlpha(1.0f);
    icon.mVisible = 0;
    DrawCentred(icon);
    BG_Texture empty;  // no bitmap
    DrawCentred(empty);
    Read();
    int l, r, b, t;
    EXPECT_FALSE(LitBox(l, r, b, t));
    EXPECT_EQ(ModelViewDepth(), 1);
}

TEST_F(TextureTest, LoadFailuresNameBothFiles)
{
    WriteSolidPair("small", 2, 2, 255, 255, 255, 0);
    WriteSolidPair("big", 4, 4, 255, 255, 255, 0);
    WriteSolidPair("odd", 3, 2, 255, 255, 255, 0);
    BG_WriteFile("Data/garbage_mask.bmp", "not a bitmap");

    EXPECT_EQ(LoadError("Data/big_mask.bmp", "Data/small_image.bmp"),
              "Error to read bitmap from\nData/small_image.bmp\n and \nData/big_mask.bmp\n"
              "Error to load a bitmap from mask and image:\n bitmap sizes ofData/small_image.bmp\n and \n"
              "Data/big_mask.bmp\n are different");
    EXPECT_EQ(LoadError("Data/small_mask.bmp", "Data/none_image.bmp"),
              "Error to read bitmap from\nData/none_image.bmp\n and \nData/small_mask.bmp\n"
              "Error to read image bitmap file\nData/none_image.bmp");
    EXPECT_EQ(LoadError("Data/garbage_mask.bmp", "Data/small_image.bmp"),
              "Error to read bitmap from\nData/small_image.bmp\n and \nData/garbage_mask.bmp\n"
              "Error to read mask bitmap file\nData/garbage_mask.bmp");
    EXPECT_EQ(LoadError("Data/odd_mask.bmp", "Data/odd_image.bmp"),
              "Error to read bitmap from\nData/odd_image.bmp\n and \nData/odd_mask.bmp\n"
              "BG_Bitmap::LoadColorArray:\nInvalid value to create texture bitmap:\n"
              "Texture size X = 3 and/or size Y = 2 \n are more than maximim allowed");
    while (glGetError() != GL_NO_ERROR) {
    }

    BG_Bitmap bitmap;
    const u8 pixels[4 * 4 * 4] = {};
    try {
        bitmap.LoadColorArray(pixels, 4, 4, 2);
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_Bitmap::LoadColorArray:\nComponents must be 3 or 4");
    }
    try {
        bitmap.LoadColorArray(pixels, 1u << 20, 2, 3);  // beyond any maximum: refused before reading
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_Bitmap::LoadColorArray:\nInvalid value to create texture bitmap:\n"
                     "Texture size X = 1048576 \n is more than maximim allowed");
    }
}

// A failed load keeps the shared bitmap shown; a good one gives the texture a
// bitmap of its own and leaves the shared one untouched.
TEST_F(TextureTest, LoadingOverASharedBitmap)
{
    WriteSolidPair("white", 2, 2, 255, 255, 255, 0);
    BG_Bitmap shared;
    shared.LoadMaskImage("Data/white_mask.bmp", "Data/white_image.bmp");
    const u32 sharedTexture = shared.mTexture;
    BG_Texture texture;
    texture.SetBitmap(&shared);
    EXPECT_THROW(texture.LoadMaskImage("Data/none_mask.bmp", "Data/none_image.bmp"), BG_Error);
    EXPECT_EQ(texture.mBitmap, &shared);
    EXPECT_EQ(texture.mOwnsBitmap, 0);
    texture.LoadMaskImage("Data/white_mask.bmp", "Data/white_image.bmp");
    EXPECT_NE(texture.mBitmap, &shared);
    EXPECT_EQ(texture.mOwnsBitmap, 1);
    EXPECT_EQ(shared.mTexture, sharedTexture);
    EXPECT_TRUE(glIsTexture(sharedTexture));
}

// Turns and mirrors: a 2 x 2 picture with four colours, drawn square; each
// screen quadrant shows the texel of the corner the table gives it.
struct Placement {
    int mirror, turns;
    float angle;
    // texture corner (0 left bottom, 1 right bottom, 2 right top, 3 left top)
    // seen in the screen quadrants bottom-left, bottom-right, top-right, top-left
    int corners[4];
};

class TextureTurns : public TextureTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(TextureTurns, CornersLandWhereTheTableSays)
{
    const BG_Pixel colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    BG_TestPicture picture(2, 2);
    picture.Set(0, 0, 255, 0, 0);
    picture.Set(1, 0, 0, 255, 0);
    picture.Set(1, 1, 0, 0, 255);
    picture.Set(0, 1, 255, 255, 255);
    WritePair("corners", picture, BG_TestPicture(2, 2));
    BG_Texture texture;
    texture.LoadMaskImage("Data/corners_mask.bmp", "Data/corners_image.bmp");
    const Placement& p = GetParam();
    texture.mMirror = p.mirror;
    texture.mQuarterTurns = p.turns;
    texture.SetAngle(p.angle);
    DrawCentred(texture);
    Read();
    const float spots[4][2] = {{-0.125f, -0.125f}, {0.125f, -0.125f}, {0.125f, 0.125f}, {-0.125f, 0.125f}};
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        EXPECT_EQ(AtSpace(spots[quadrant][0], spots[quadrant][1]), colours[p.corners[quadrant]])
            << "quadrant " << quadrant;
    }
    EXPECT_EQ(AtSpace(0.3f, 0.3f), (BG_Pixel{0, 0, 0, 0})) << "nothing outside the rectangle";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextureTurns,
    ::testing::Values(Placement{0, 0, 0, {0, 1, 2, 3}}, Placement{0, 1, 0, {1, 2, 3, 0}},
                      Placement{0, 2, 0, {2, 3, 0, 1}}, Placement{0, 3, 0, {3, 0, 1, 2}},
                      Placement{1, 0, 0, {3, 2, 1, 0}}, Placement{1, 1, 0, {2, 1, 0, 3}},
                      Placement{1, 2, 0, {1, 0, 3, 2}}, Placement{1, 3, 0, {0, 3, 2, 1}},
                      Placement{2, 0, 0, {1, 0, 3, 2}}, Placement{2, 1, 0, {0, 3, 2, 1}},
                      Placement{2, 2, 0, {3, 2, 1, 0}}, Placement{2, 3, 0, {2, 1, 0, 3}},
                      Placement{7, 1, 0, {1, 2, 3, 0}},  // unknown mirror: as is
                      // 90 degrees counter-clockwise: the bottom-left texel goes bottom-right
                      Placement{0, 0, 90, {3, 0, 1, 2}}),
    [](const ::testing::TestParamInfo<Placement>& info) {
        return "Mirror" + std::to_string(info.param.mirror) + "Turns" + std::to_string(info.param.turns) +
               "Angle" + std::to_string(static_cast<int>(info.param.angle));
    });

TEST_F(TextureTest, TurnsOutOfRangeDrawNothing)
{
    WriteSolidPair("white", 2, 2, 255, 255, 255, 0);
    BG_Texture texture;
    texture.LoadMaskImage("Data/white_mask.bmp", "Data/white_image.bmp");
    for (int turns : {-1, 4}) {
        texture.mQuarterTurns = turns;
        DrawCentred(texture);
    }
    Read();
    int l, r, b, t;
    EXPECT_FALSE(LitBox(l, r, b, t));
}

TEST_F(TextureTest, SeriesLoadFromNumberedFiles)
{
    for (int n = 0; n < 3; ++n) {
        WriteSolidPair("spin_" + std::to_string(n), 2, 2, static_cast<u8>(n), 0, 0, 0);
    }
    BG_BitmapArray series;
    series.Load("spin", 3);
    EXPECT_EQ(series.mCount, 3u);
    ASSERT_NE(series.Bitmap(2), nullptr);
    EXPECT_EQ(series.Bitmap(3), nullptr);

    // Frame 3 is missing: the array is left empty and the error names the files.
    try {
        series.Load("spin", 4);
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "Error to read bitmap from\nData/spin_3_image.bmp\n and \nData/spin_3_mask.bmp\n"
                     "Error to read mask bitmap file\nData/spin_3_mask.bmp");
    }
    EXPECT_EQ(series.mCount, 0u);
    EXPECT_EQ(series.Bitmap(0), nullptr);

    BG_TimedBitmapArray frames;
    EXPECT_THROW(frames.Load("spin", 4), BG_Error);
    EXPECT_EQ(frames.mCount, 0u);
    EXPECT_EQ(frames.FrameAt(0, 0, 0), nullptr);
    frames.Load("spin", 3);
    EXPECT_EQ(frames.mTotalDuration, 300u);
}

TEST_F(TextureTest, FrameTimes)
{
    for (int n = 0; n < 7; ++n) {
        WriteSolidPair("f_" + std::to_string(n), 2, 2, 255, 255, 255, 0);
    }
    BG_TimedBitmapArray frames;
    frames.Load("f", 7);
    frames.SetTotalDuration(300);
    EXPECT_EQ(frames.mDurations[6], 43u);
    EXPECT_EQ(frames.mTotalDuration, 301u);

    frames.Load("f", 2);
    frames.SetTotalDuration(200);
    BG_Bitmap* first = frames.Bitmap(0);
    BG_Bitmap* second = frames.Bitmap(1);
    struct Case {
        u32 time, cyclic, holdLast;
        BG_Bitmap* frame;
    } cases[] = {{0, 0, 0, first},    {100, 0, 0, first}, {101, 0, 0, second},
                 {201, 0, 0, nullptr}, {201, 0, 1, second}, {201, 1, 0, first}};
    for (const Case& c : cases) {
        EXPECT_EQ(frames.FrameAt(c.time, c.cyclic, c.holdLast), c.frame)
            << c.time << " " << c.cyclic << " " << c.holdLast;
    }
    frames.SetFrameDuration(1, 400);
    EXPECT_EQ(frames.mTotalDuration, 500u);
    frames.SetFrameDuration(5, 1000);  // no such frame
    EXPECT_EQ(frames.mTotalDuration, 500u);
}

TEST_F(TextureTest, CartoonRunsHidesAndRestarts)
{
    for (int n = 0; n < 2; ++n) {
        WriteSolidPair("c_" + std::to_string(n), 2, 2, 255, 255, 255, 0);
    }
    BG_TimedBitmapArray frames;
    frames.Load("c", 2);
    frames.SetTotalDuration(200);

    BG_IconTextureCartoon cartoon;
    EXPECT_EQ(cartoon.mVisible, 0) << "born hidden";
    EXPECT_EQ(cartoon.mStop, 1u) << "born stopped";
    EXPECT_THROW(cartoon.Update(), BG_Error);
    cartoon.SetFrames(&frames);
    cartoon.Start();
    EXPECT_EQ(cartoon.mVisible, 1);
    EXPECT_EQ(cartoon.mBitmap, frames.Bitmap(0));
    EXPECT_EQ(cartoon.RunInterval(150), 1u);
    EXPECT_EQ(cartoon.mBitmap, frames.Bitmap(1));
    EXPECT_EQ(cartoon.RunInterval(100), 0u);
    EXPECT_EQ(cartoon.mVisible, 0);
    EXPECT_EQ(cartoon.mStop, 1u);
    cartoon.Start();
    EXPECT_EQ(cartoon.mVisible, 1);
    EXPECT_EQ(cartoon.mBitmap, frames.Bitmap(0));

    cartoon.mCyclic = 1;
    EXPECT_EQ(cartoon.RunInterval(250), 1u);
    EXPECT_EQ(cartoon.mBitmap, frames.Bitmap(0));
    cartoon.SetStop(1);
    EXPECT_EQ(cartoon.mVisible, 0);
    EXPECT_EQ(frames.mCount, 2u) << "the cartoon does not own its frames";
}

}  // namespace
