// The snapshot tool's library mode: both pages draw with the cursor where it
// was asked to be, and impossible cursors or options are refused.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/LibraryFolder.h"

namespace {

// The rows of a PNG that hold the browser's light-yellow highlight.
std::vector<int> HighlightRows(const std::string& path, png_uint_32& width, png_uint_32& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<int> rows;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rows;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return rows;
    width = image.width;
    height = image.height;
    for (png_uint_32 y = 0; y < height; ++y) {
        const png_byte* p = &rgba[(y * width + 2) * 4];  // near the left edge, beside the text
        if (p[0] == 255 && p[1] == 255 && p[2] == 128) rows.push_back(static_cast<int>(y));
    }
    return rows;
}

class LibrarySnapshot : public ::testing::Test {
protected:
    int Run(const std::string& arguments) const
    {
        std::filesystem::remove(Out());
        const std::string command = std::string(CLAVORUNE_SNAPSHOT) + " library " + arguments + " \"" +
                                    mDisk.Library() + "\" \"" + Out() + "\" >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() const { return mDisk.Library() + "/../out.png"; }

    BG_LibraryFolder mDisk;
};

TEST_F(LibrarySnapshot, DrawsBothPagesWithTheCursorPlaced)
{
    mDisk.Book("A");
    for (int s = 0; s < 25; ++s) mDisk.Song("B", std::to_string(100 + s) + ".kvs", std::to_string(100 + s), "");
    png_uint_32 width = 0, height = 0;

    ASSERT_EQ(Run("--size 640x480 --book 1"), 0);
    const std::vector<int> book = HighlightRows(Out(), width, height);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    ASSERT_FALSE(book.empty());
    EXPECT_NEAR(book.front(), 480 * 2 / 18, 2) << "the second book's row";

    ASSERT_EQ(Run("--size 640x480 --page songs --book 1 --song 24"), 0);
    const std::vector<int> song = HighlightRows(Out(), width, height);
    ASSERT_FALSE(song.empty());
    const double r = 480.0 / 18, s = (480.0 - 2 * r) / 23;
    EXPECT_NEAR(song.front(), r + 21 * s, 2) << "the last song in the lowest song row";

    ASSERT_EQ(Run("--size 640x480 --page songs --book 1 --song -1"), 0);
    const std::vector<int> back = HighlightRows(Out(), width, height);
    ASSERT_FALSE(back.empty());
    EXPECT_NEAR(back.front(), r + s, 2) << "the back entry";
}

TEST_F(LibrarySnapshot, RefusesCursorsOutsideTheLibraryAndBadOptions)
{
    EXPECT_EQ(Run("--page songs"), 1) << "an empty library has no song page";
    mDisk.Song("B", "s.kvs", "S", "");
    EXPECT_EQ(Run("--book 1"), 1);
    EXPECT_EQ(Run("--song 1"), 1);
    EXPECT_EQ(Run("--page nope"), 2);
    EXPECT_EQ(Run("--song -2"), 2);
    EXPECT_FALSE(std::filesystem::exists(Out())) << "no picture after a refusal";
    EXPECT_EQ(Run(""), 0);
    EXPECT_TRUE(std::filesystem::exists(Out()));
}

}  // namespace
