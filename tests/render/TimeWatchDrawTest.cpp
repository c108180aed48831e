#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/GLTest.h"
#include "render/OutlineFont.h"
#include "time/TimeWatch.h"

namespace {

class TimeWatchDraw : public BG_GLTest {
protected:
    void SetUp() override
    {
        BG_GLTest::SetUp();
        if (gOutlineFont.mListBase == 0) gOutlineFont.Build("Courier New");
    }
};

// A blue box from (-0.2, -0.1) to (0.2, 0.1) with white digits whose ink
// stays inside it.
TEST_F(TimeWatchDraw, BoxWithDigitsInside)
{
    BG_TimeWatch watch;
    watch.SetColor(0.0f, 0.0f, 1.0f);
    watch.SetSize(0.4f, 0.2f);
    watch.SetPosition(-0.2f, -0.1f);
    watch.SetTime(888000);
    watch.Draw();
    Read();
    EXPECT_EQ(AtSpace(-0.195f, -0.095f), (BG_Pixel{0, 0, 255, 255}));
    EXPECT_EQ(AtSpace(0.195f, 0.095f), (BG_Pixel{0, 0, 255, 255}));
    EXPECT_EQ(AtSpace(0.21f, 0.0f), (BG_Pixel{0, 0, 0, 0}));
    int whiteLeft = kWidth, whiteRight = -1, whiteBottom = kHeight, whiteTop = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (At(x, y) == BG_Pixel{255, 255, 255, 255}) {
                whiteLeft = std::min(whiteLeft, x);
                whiteRight = std::max(whiteRight, x);
                whiteBottom = std::min(whiteBottom, y);
                whiteTop = std::max(whiteTop, y);
            }
        }
    }
    ASSERT_GE(whiteRight, 0) << "no digits";
    EXPECT_GT(whiteBottom, PixelY(-0.1f));
    EXPECT_LT(whiteTop, PixelY(0.1f));
    // Within a pixel and a half at each edge: the glyphs' edges are the
    // pixels at least half covered.
    EXPECT_NEAR(whiteTop - whiteBottom, 0.9f * 0.2f * kWidth, 3.0f) << "digits fill 0.9 of the height";
    EXPECT_NEAR(0.5f * (whiteLeft + whiteRight), PixelX(0.0f), 2.0f) << "centred";
    EXPECT_NEAR(whiteRight - whiteLeft, 3 * 0.1f * kWidth, 0.1f * kWidth) << "three digits of 0.25 width each";
    GLfloat colour[4];
    CurrentColor(colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 3.0f);
}

}  // namespace
