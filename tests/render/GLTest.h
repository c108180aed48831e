// A test fixture with an OpenGL context on Mesa's surfaceless EGL platform.
// One context serves the whole test program (display lists and textures
// built by one test stay valid for the next); every test starts from a
// cleared black surface, the drawing space, the program's fixed GL state and
// identity matrices.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Types.h"
#include "platform/OffscreenGL.h"
#include "render/DrawingSpace.h"

struct BG_Pixel {
    u8 r, g, b, a;
    bool operator==(const BG_Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const BG_Pixel& p)
{
    return out << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

class BG_GLTest : public ::testing::Test {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 192;  // 4:3, the drawing space spans y = +-0.375

    static BG_OffscreenGL& Context()
    {
        static std::unique_ptr<BG_OffscreenGL> context = std::make_unique<BG_OffscreenGL>(kWidth, kHeight);
        return *context;
    }

protected:
    void SetUp() override
    {
        Context().MakeCurrent();
        BG_SetDrawingSpace(kWidth, kHeight);
        BG_SetDrawingState();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override
    {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the test left an OpenGL error pending";
    }

    // Pixel column and row of a point of the drawing space.
    static int PixelX(float x) { return static_cast<int>((x + 0.5f) * kWidth); }
    static int PixelY(float y) { return static_cast<int>((y + 0.375f) * kWidth); }

    void Read() { mPixels = Context().ReadPixels(); }

    // The pixel at (column, row), row 0 at the bottom; Read() first.
    BG_Pixel At(int column, int row) const
    {
        const u8* p = &mPixels[(static_cast<size_t>(row) * kWidth + column) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    BG_Pixel AtSpace(float x, float y) const { return At(PixelX(x), PixelY(y)); }

    // Columns [first, last] of the pixels on a row that are not black.
    bool LitSpan(int row, int& first, int& last) const
    {
        first = -1;
        last = -1;
        for (int column = 0; column < kWidth; ++column) {
            BG_Pixel p = At(column, row);
            if (p.r != 0 || p.g != 0 || p.b != 0) {
                if (first < 0) first = column;
                last = column;
            }
        }
        return first >= 0;
    }
    // The same over all rows.
    bool LitBox(int& left, int& right, int& bottom, int& top) const
    {
        left = kWidth;
        right = -1;
        bottom = -1;
        top = -1;
        for (int row = 0; row < kHeight; ++row) {
            int first, last;
            if (LitSpan(row, first, last)) {
                if (bottom < 0) bottom = row;
                top = row;
                left = std::min(left, first);
                right = std::max(right, last);
            }
        }
        return bottom >= 0;
    }

    static GLint ModelViewDepth()
    {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }
    static void ModelView(GLfloat matrix[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, matrix); }
    static void CurrentColor(GLfloat color[4]) { glGetFloatv(GL_CURRENT_COLOR, color); }

    std::vector<u8> mPixels;
};
