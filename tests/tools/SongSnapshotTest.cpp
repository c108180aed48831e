// The snapshot tool's song mode, drawn by the piano game itself: every
// representation of the built-in song draws, the options reach the game, the
// picture is the driver's, a text song draws as its binary song, and bad
// songs or options write no picture.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

int RunSnapshot(const std::string& arguments, const std::string& environment = "")
{
    const std::string command = environment + std::string(CLAVORUNE_SNAPSHOT) + " " + arguments + " >/dev/null 2>&1";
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

namespace {

bool IsYellow(const png_byte* p) { return p[0] > 200 && p[1] > 200 && p[2] < 100; }

// What the options show in a picture of the flower notes: the staffs by
// their colours, the pointer's line by its direction.
struct FlowerPicture {
    int treblePixels = 0;  // the treble staff is green
    int bassPixels = 0;    // the bass staff is brown
    int longestYellowRow = 0;
    int longestYellowColumn = 0;
};

FlowerPicture Analyse(const Picture& picture)
{
    FlowerPicture seen;
    std::vector<int> columns(picture.width, 0);
    for (png_uint_32 y = 0; y < picture.height; ++y) {
        int row = 0;
        for (png_uint_32 x = 0; x < picture.width; ++x) {
            const png_byte* p = &picture.rgba[4 * (y * picture.width + x)];
            if (p[0] == 0 && p[1] == 178 && p[2] == 0) ++seen.treblePixels;
            if (p[0] == 128 && p[1] == 102 && p[2] == 0) ++seen.bassPixels;
            if (IsYellow(p)) {
                ++row;
                ++columns[x];
            }
        }
        seen.longestYellowRow = std::max(seen.longestYellowRow, row);
    }
    for (int column : columns) seen.longestYellowColumn = std::max(seen.longestYellowColumn, column);
    return seen;
}

}  // namespace

TEST_F(SongSnapshot, OptionsReachTheGame)
{
    auto draw = [&](const std::string& options, Picture& picture) {
        std::filesystem::remove(mOut);
        ASSERT_EQ(RunSnapshot("--size 320x240 " + options + " " + Quoted(mSong) + " " + Quoted(mOut)), 0) << options;
        ASSERT_TRUE(ReadPicture(mOut.string(), picture)) << options;
        ASSERT_EQ(picture.width, 320u);
        ASSERT_EQ(picture.height, 240u);
    };
    Picture upright, lying, italian, later;
    ASSERT_NO_FATAL_FAILURE(draw("--level 1 --names letters", upright));
    ASSERT_NO_FATAL_FAILURE(draw("--level 3 --names letters", lying));
    ASSERT_NO_FATAL_FAILURE(draw("--level 3 --names italian", italian));
    ASSERT_NO_FATAL_FAILURE(draw("--level 3 --names letters --time 6000", later));

    // Upright staffs: the pointer a row across; lying ones: a column.
    const FlowerPicture seenUpright = Analyse(upright);
    EXPECT_GT(seenUpright.longestYellowRow, 320 / 2);
    EXPECT_LT(seenUpright.longestYellowColumn, 240 / 4);
    const FlowerPicture seenLying = Analyse(lying);
    EXPECT_GT(seenLying.treblePixels, 1000);
    EXPECT_GT(seenLying.bassPixels, 1000);
    EXPECT_GT(seenLying.longestYellowColumn, 240 / 2);
    EXPECT_LT(seenLying.longestYellowRow, 320 / 4);

    // The names on the flowers and the moment follow their options.
    EXPECT_NE(lying.rgba, italian.rgba);
    EXPECT_NE(lying.rgba, later.rgba);
}

// The snapshot is the game's own frame: the same as the driver draws for the
// same keys, and the learner's settings are neither read nor changed.
TEST_F(SongSnapshot, DrawsWhatTheGameDraws)
{
    const std::filesystem::path config = mFolder / "config";
    const std::filesystem::path settings = config / "Tarnwickhold/Clavorune/2/settings.conf";
    std::filesystem::create_directories(settings.parent_path());
    const std::string stored = "[Tarnwickhold\\Clavorune\\2]\n\"ABC\"=dword:00000000\n";
    std::ofstream(settings) << stored;
    const std::string environment = "XDG_CONFIG_HOME=" + Quoted(config) + " ";
    ASSERT_EQ(RunSnapshot("--size 400x300 --level 5 " + Quoted(mSong) + " " + Quoted(mOut), environment), 0);

    const std::filesystem::path script = mFolder / "script.txt";
    const std::filesystem::path driven = mFolder / "driven.png";
    std::ofstream(script) << "press 5\nsnapshot " << driven.string() << "\n";
    const std::string command = "cd " + Quoted(std::filesystem::path(CLAVORUNE_SCRIPT).parent_path()) +
                                " && XDG_CONFIG_HOME=" + Quoted(mFolder / "driver-config") +
                                " XDG_DATA_HOME=" + Quoted(mFolder / "driver-data") + " " +
                                Quoted(CLAVORUNE_SCRIPT) + " --size 400x300 --song " + Quoted(mSong) + " " +
                                Quoted(script) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    Picture snapshot, game;
    ASSERT_TRUE(ReadPicture(mOut.string(), snapshot));
    ASSERT_TRUE(ReadPicture(driven.string(), game));
    EXPECT_EQ(snapshot.rgba, game.rgba);
    std::ifstream after(settings);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), stored);
}

// A text song is opened as it is, by the text reader: the built-in song's
// text draws as the binary song made from it does.
TEST_F(SongSnapshot, ATextSongDrawsAsTheBinarySongMadeFromIt)
{
    const std::filesystem::path text = mFolder / "out-text.png";
    ASSERT_EQ(RunSnapshot("--size 400x300 --level 5 " + Quoted(mSong) + " " + Quoted(mOut)), 0);
    ASSERT_EQ(RunSnapshot("--size 400x300 --level 5 " + Quoted(CLAVORUNE_DEMO_TEXT_SONG) + " " + Quoted(text)), 0);
    Picture binaryPicture, textPicture;
    ASSERT_TRUE(ReadPicture(mOut.string(), binaryPicture));
    ASSERT_TRUE(ReadPicture(text.string(), textPicture));
    EXPECT_EQ(textPicture.rgba, binaryPicture.rgba);
}

TEST_F(SongSnapshot, BadSongsAndOptionsWriteNothing)
{
    const std::filesystem::path broken = mFolder / "broken.kvs";
    std::ofstream(broken) << "not a song";
    EXPECT_EQ(RunSnapshot(Quoted(broken) + " " + Quoted(mOut)), 1);
    EXPECT_EQ(RunSnapshot(Quoted(mFolder / "missing.kvs") + " " + Quoted(mOut)), 1);
    EXPECT_EQ(RunSnapshot("--level 7 " + Quoted(mSong) + " " + Quoted(mOut)), 2);
    EXPECT_EQ(RunSnapshot("--orientation vertical " + Quoted(mSong) + " " + Quoted(mOut)), 2);
    EXPECT_EQ(RunSnapshot("--hand nobody " + Quoted(mSong) + " " + Quoted(mOut)), 2);
    EXPECT_EQ(RunSnapshot("--time -5 " + Quoted(mSong) + " " + Quoted(mOut)), 2);
    EXPECT_EQ(RunSnapshot(Quoted(mSong)), 2);
    EXPECT_FALSE(std::filesystem::exists(mOut));
}
