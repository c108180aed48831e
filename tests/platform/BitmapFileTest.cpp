#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/BitmapFile.h"
#include "common/BmpWriter.h"

namespace {

class BitmapFileTest : public ::testing::TestWithParam<BG_BmpLayout> {
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() /
                  ("clavorune-bmp-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    std::string Path(const char* name) const { return (mFolder / name).string(); }

    std::filesystem::path mFolder;
};

// An asymmetric 3 x 2 picture (odd width: rows are padded in the file).
BG_TestPicture Asymmetric()
{
    BG_TestPicture picture(3, 2);
    picture.Set(0, 0, 255, 0, 0);      // bottom left: red
    picture.Set(1, 0, 0, 255, 0);      // green
    picture.Set(2, 0, 0, 0, 255);      // bottom right: blue
    picture.Set(0, 1, 255, 255, 255);  // top left: white
    picture.Set(1, 1, 10, 20, 30);
    picture.Set(2, 1, 200, 100, 50);  // top right
    return picture;
}

TEST_P(BitmapFileTest, RowsComeBottomFirstAsRgb)
{
    const BG_TestPicture picture = Asymmetric();
    BG_WriteBmp(Path("p.bmp"), picture, GetParam());
    auto file = BG_LoadBitmapFile(Path("p.bmp"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->sizeX, 3u);
    EXPECT_EQ(file->sizeY, 2u);
    EXPECT_EQ(file->pixels, picture.rgb);
    EXPECT_EQ(file->pixels[0], 255) << "the first triple is the bottom-left pixel";
}

std::string LayoutName(const ::testing::TestParamInfo<BG_BmpLayout>& info)
{
    const char* names[] = {"Bits24", "Bits24TopDown", "Bits8Palette", "Bits32"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapFileTest,
                         ::testing::Values(BG_BmpLayout::Bits24, BG_BmpLayout::Bits24TopDown,
                                           BG_BmpLayout::Bits8Palette, BG_BmpLayout::Bits32),
                         LayoutName);

using BitmapFileErrors = BitmapFileTest;

TEST_F(BitmapFileErrors, UndecodableFilesAnswerNull)
{
    EXPECT_EQ(BG_LoadBitmapFile(Path("missing.bmp")), nullptr);
    BG_WriteFile(Path("garbage.bmp"), "this is not a picture at all, only some text");
    EXPECT_EQ(BG_LoadBitmapFile(Path("garbage.bmp")), nullptr);
    BG_WriteFile(Path("empty.bmp"), "");
    EXPECT_EQ(BG_LoadBitmapFile(Path("empty.bmp")), nullptr);

    // A valid header whose pixel data is cut short.
    BG_WriteBmp(Path("whole.bmp"), BG_TestPicture(64, 64, 1, 2, 3), BG_BmpLayout::Bits24);
    std::filesystem::copy_file(Path("whole.bmp"), Path("cut.bmp"));
    std::filesystem::resize_file(Path("cut.bmp"), 100);
    EXPECT_EQ(BG_LoadBitmapFile(Path("cut.bmp")), nullptr);
}

}  // namespace
