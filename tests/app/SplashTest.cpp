#include <gtest/gtest.h>

#include "app/Shell.h"
#include "platform/OffscreenGL.h"
#include "render/OutlineFont.h"

namespace {

TEST(Splash, DrawsItsTextsOnAPanelAndGivesTheFontBack)
{
    BG_OffscreenGL context(640, 480);
    BG_DrawSplash(640, 480);
    std::vector<u8> pixels = context.ReadPixels();
    auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * 640 + x) * 4]; };

    EXPECT_EQ(at(5, 5)[0], 255);  // white around the panel
    EXPECT_EQ(at(634, 474)[2], 255);
    // Dark text pixels inside the band of "CLAVORUNE" (0.075 units above the
    // centre, 48 pixels at this width) and of "Velmora" just below the centre.
    auto darkIn = [&](int top, int bottom) {
        int dark = 0;
        for (int y = bottom; y <= top; ++y) {
            for (int x = 200; x < 440; ++x) {
                dark += at(x, y)[0] < 128 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_GT(darkIn(240 + 48 + 15, 240 + 48 - 15), 100);
    EXPECT_GT(darkIn(240 - 6 + 10, 240 - 6 - 10), 50);
    EXPECT_EQ(gOutlineFont.mListBase, 0u) << "the game builds the font itself";
}

}  // namespace
