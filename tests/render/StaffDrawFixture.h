// Drawing tests of the staffs and the score's pictures: an offscreen context
// with the shared pictures of the stage loaded once.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/Error.h"
#include "render/GLTest.h"
#include "render/SharedBitmaps.h"

class BG_StaffDrawTest : public BG_GLTest {
protected:
    static void SetUpTestSuite()
    {
        Context().MakeCurrent();
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
#ifdef CLAVORUNE_TEST_STAGE_DIR
        if (stage == nullptr) stage = CLAVORUNE_TEST_STAGE_DIR;
#endif
        if (stage == nullptr || chdir(stage) != 0) {
            LoadError() = "CLAVORUNE_STAGE_DIR is not set or does not open";
            return;
        }
        try {
            Bitmaps() = std::make_unique<BG_SharedBitmapSet>();
            Bitmaps()->Load();
        } catch (const BG_Error& error) {
            LoadError() = error;
        }
    }
    static void TearDownTestSuite()
    {
        Context().MakeCurrent();
        Bitmaps().reset();
    }

    void SetUp() override
    {
        BG_GLTest::SetUp();
        ASSERT_EQ(LoadError(), "") << "the staged pictures did not load";
    }

    static std::unique_ptr<BG_SharedBitmapSet>& Bitmaps()
    {
        static std::unique_ptr<BG_SharedBitmapSet> bitmaps;
        return bitmaps;
    }
    static std::string& LoadError()
    {
        static std::string error;
        return error;
    }

    static bool IsDark(BG_Pixel p) { return p.r < 110 && p.g < 110 && p.b < 110; }
    static bool IsWhite(BG_Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
    static bool IsBlack(BG_Pixel p) { return p.r == 0 && p.g == 0 && p.b == 0; }
    static bool IsYellow(BG_Pixel p) { return p.r > 180 && p.g > 180 && p.b < 128; }

    // Pixels that are not black inside a rectangle of the drawing space.
    int LitIn(float x0, float y0, float x1, float y1) const
    {
        int count = 0;
        for (int column = PixelX(x0); column <= PixelX(x1); ++column)
            for (int row = PixelY(y0); row <= PixelY(y1); ++row)
                if (column >= 0 && column < kWidth && row >= 0 && row < kHeight &&
                    !IsBlack(At(column, row)))
                    ++count;
        return count;
    }
};
