#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Png {
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgba;  // top row first
};

bool ReadPng(const std::string& path, Png& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    png.width = image.width;
    png.height = image.height;
    png.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr) != 0;
}

int RunTool(const std::string& arguments)
{
    const std::string command = std::string(CLAVORUNE_SNAPSHOT) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SnapshotTool : public ::testing::Test {
protected:
    std::filesystem::path mOut =
        std::filesystem::temp_directory_path() / ("clavorune-snapshot-" + std::to_string(::getpid()) + ".png");
    void TearDown() override { std::filesystem::remove(mOut); }
};

TEST_F(SnapshotTool, DrawsTheTestCardWithoutADisplay)
{
    ASSERT_EQ(RunTool("--size 640x480 testcard " + mOut.string()), 0);
    Png png;
    ASSERT_TRUE(ReadPng(mOut.string(), png));
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 480u);
    // The title is white text on the dark card in the top band.
    int white = 0, other = 0;
    for (png_uint_32 y = 0; y < 40; ++y) {
        for (png_uint_32 x = 0; x < png.width; ++x) {
            const png_byte* p = &png.rgba[(y * png.width + x) * 4];
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                ++white;
            } else {
                ++other;
            }
        }
    }
    EXPECT_GT(white, 500);
    EXPECT_GT(other, white);
    const png_byte* corner = &png.rgba[((png.height - 1) * png.width) * 4];
    EXPECT_EQ(corner[0], 31);  // the card's background, 0.12 of full
    EXPECT_EQ(corner[3], 255);
}

TEST_F(SnapshotTool, RefusesUnknownDrawingsAndBadArguments)
{
    EXPECT_EQ(RunTool("nosuchdrawing " + mOut.string()), 2);
    EXPECT_EQ(RunTool("--size 0x0 testcard " + mOut.string()), 2);
    EXPECT_EQ(RunTool("testcard"), 2);
    EXPECT_FALSE(std::filesystem::exists(mOut));
    EXPECT_EQ(RunTool("testcard /nonexistent-folder/out.png"), 1);
    EXPECT_EQ(RunTool("--list"), 0);
}

}  // namespace
