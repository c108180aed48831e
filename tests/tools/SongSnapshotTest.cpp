// The snapshot tool's song mode: every representation of the built-in song
// draws, and bad songs or options are refused without writing a picture.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgba;  // top row first
};

bool ReadPicture(const std::string& path, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

int RunSnapshot(const std::string& arguments)
{
    const std::string command = std::string(CLAVORUNE_SNAPSHOT) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

class SongSnapshot : public ::testing::Test {
protected:
    std::filesystem::path mFolder =
        std::filesystem::temp_directory_path() / ("clavorune-song-snapshot-" + std::to_string(::getpid()));
    std::filesystem::path mOut = mFolder / "out.png";
    std::filesystem::path mSong = std::filesystem::path(CLAVORUNE_DEMO_SONG);

    void SetUp() override { std::filesystem::create_directories(mFolder); }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
};

}  // namespace

TEST_F(SongSnapshot, EveryRepresentationDraws)
{
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(RunSnapshot("--size 640x480 --level " + std::to_string(level) + " --time 3000 " + Quoted(mSong) + " " +
                      Quoted(mOut)),
                  0);
        Picture picture;
        ASSERT_TRUE(ReadPicture(mOut.string(), picture));
        ASSERT_EQ(picture.width, 640u);
        ASSERT_EQ(picture.height, 480u);
        int yellow = 0;
        int dark = 0;
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            const png_byte* p = &picture.rgba[i];
            if (p[0] > 200 && p[1] > 200 && p[2] < 100) ++yellow;
            if (p[0] < 60 && p[1] < 60 && p[2] < 60) ++dark;
        }
        // The pointer stands on the staffs in the scrolling representations only.
        if (level <= 5)
            EXPECT_GT(yellow, 500);
        else
            EXPECT_EQ(yellow, 0);
        EXPECT_GT(dark, 200) << "notes, clefs and text";
        std::filesystem::remove(mOut);
    }
}

TEST_F(SongSnapshot, OptionsCombine)
{
    EXPECT_EQ(RunSnapshot("--size 320x240 --orientation vertical --notes flower-names --names italian --staffs treble " +
                  Quoted(mSong) + " " + Quoted(mOut)),
              0);
    EXPECT_TRUE(std::filesystem::exists(mOut));
}

TEST_F(SongSnapshot, BadSongsAndOptionsWriteNothing)
{
    const std::filesystem::path broken = mFolder / "broken.kvs";
    std::ofstream(broken) << "not a song";
    EXPECT_EQ(RunSnapshot(Quoted(broken) + " " + Quoted(mOut)), 1);
    EXPECT_EQ(RunSnapshot(Quoted(mFolder / "missing.kvs") + " " + Quoted(mOut)), 1);
    EXPECT_EQ(RunSnapshot("--level 7 " + Quoted(mSong) + " " + Quoted(mOut)), 2);
    EXPECT_EQ(RunSnapshot("--staffs middle " + Quoted(mSong) + " " + Quoted(mOut)), 2);
    EXPECT_EQ(RunSnapshot("--time -5 " + Quoted(mSong) + " " + Quoted(mOut)), 2);
    EXPECT_EQ(RunSnapshot(Quoted(mSong)), 2);
    EXPECT_FALSE(std::filesystem::exists(mOut));
}
