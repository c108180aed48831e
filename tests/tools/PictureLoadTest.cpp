// The game's own loaders take the whole generated set, from the stage
// folder as the game's working folder, without an error, and each texture
// keeps the size and the transparency of its files.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/Error.h"
#include "render/Bitmap.h"
#include "render/BitmapArray.h"
#include "tests/render/GLTest.h"
#include "common/BmpReader.h"

namespace {

class PictureLoad : public BG_GLTest {
protected:
    void SetUp() override
    {
        BG_GLTest::SetUp();
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        const std::string folder = stage && *stage ? stage : CLAVORUNE_TEST_STAGE_DIR;
        ASSERT_EQ(chdir(folder.c_str()), 0) << folder;
    }

    // The texture's size and its alpha at a few texels compared with the files.
    void ExpectMatchesFiles(const BG_Bitmap& bitmap, const std::string& mask,
                            const std::string& image)
    {
        SCOPED_TRACE(image);
        const TestBmp maskFile = ReadTestBmp(mask);
        ASSERT_TRUE(maskFile.ok) << maskFile.problem;
        ASSERT_TRUE(ReadTestBmp(image).ok);
        ASSERT_NE(bitmap.mTexture, 0u);
        glBindTexture(GL_TEXTURE_2D, bitmap.mTexture);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, maskFile.width);
        EXPECT_EQ(height, maskFile.height);
        std::vector<u8> rgba(static_cast<size_t>(width) * height * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // texture rows are bottom first, the reader's top first
        for (int y : {0, height / 2, height - 1})
            for (int x : {0, width / 2, width - 1}) {
                const u8 alpha = rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4 + 3];
                EXPECT_EQ(alpha, 255 - maskFile.At(x, y)[0]) << x << "," << y;
            }
    }
};

}  // namespace

TEST_F(PictureLoad, GameLoadersTakeTheWholeSet)
{
    const char* singles[] = {
        "circle", "liga", "base_key", "treble_key", "diez", "bemol", "bekar", "particle",
        "do", "re", "mi", "fa", "sol", "la", "ti", "C", "D", "E", "F", "G", "A", "B",
        "pointer", "note_white", "note_black", "note_flag", "note_stick", "bud_light",
        "bud_dark", "rest", "pause_quarter", "pause_eight_head", "pause_eight_stick",
        "limit", "blust"};
    try {
        BG_Bitmap plain;
        plain.LoadMaskImage("Data/black.bmp", "Data/white.bmp");
        ExpectMatchesFiles(plain, "Data/black.bmp", "Data/white.bmp");
        for (const char* stem : singles) {
            const std::string mask = std::string("Data/") + stem + "_mask.bmp";
            const std::string image = std::string("Data/") + stem + "_image.bmp";
            BG_Bitmap bitmap;
            bitmap.LoadMaskImage(mask, image);
            ExpectMatchesFiles(bitmap, mask, image);
        }
        // the result column loads a plain series, the flowers and cartoons timed ones
        BG_BitmapArray results;
        results.Load("result", 2);
        EXPECT_EQ(results.mCount, 2u);
        const std::pair<const char*, u32> timed[] = {
            {"flower_red", 5}, {"flower_blue", 5}, {"ups", 5},   {"spider", 4},
            {"butterfly", 4},  {"explosion", 3},   {"aura", 2}};
        for (auto [name, count] : timed) {
            BG_TimedBitmapArray frames;
            frames.Load(name, count);
            ASSERT_EQ(frames.mCount, count) << name;
            for (u32 n = 0; n < count; ++n)
                ExpectMatchesFiles(*frames.Bitmap(n), BG_SeriesMaskFile(name, n),
                                   BG_SeriesImageFile(name, n));
        }
    } catch (const BG_Error& error) {
        FAIL() << error;
    }
}
