// Checks the picture set that the build draws into stage/Data: every pair
// the game loads is there and loadable, and the pictures carry the colours
// and shapes the game's drawing relies on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/BmpReader.h"
#include "tools/pictures/Raster.h"

namespace {

std::string StageDir()
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    return stage && *stage ? stage : CLAVORUNE_TEST_STAGE_DIR;
}

std::string DataDir() { return StageDir() + "/Data/"; }

struct Pair {
    std::string mask, image;
};

// Every pair the game loads: the stems of single pictures and the series
// with their frame counts, named as the loaders build the names.
std::vector<Pair> LoadedPairs()
{
    std::vector<Pair> pairs;
    const char* singles[] = {
        "circle", "liga", "base_key", "treble_key", "diez", "bemol", "bekar", "particle",
        "do", "re", "mi", "fa", "sol", "la", "ti", "C", "D", "E", "F", "G", "A", "B",
        "pointer", "note_white", "note_black", "note_flag", "note_stick", "bud_light",
        "bud_dark", "rest", "pause_quarter", "pause_eight_head", "pause_eight_stick",
        "limit", "blust"};
    for (const char* stem : singles)
        pairs.push_back({std::string(stem) + "_mask.bmp", std::string(stem) + "_image.bmp"});
    const std::pair<const char*, unsigned> series[] = {
        {"flower_red", 5}, {"flower_blue", 5}, {"ups", 5},   {"spider", 4},
        {"butterfly", 4},  {"explosion", 3},   {"aura", 2}, {"result", 2}};
    for (auto [stem, frames] : series)
        for (unsigned n = 0; n < frames; ++n) {
            const std::string base = std::string(stem) + "_" + std::to_string(n);
            pairs.push_back({base + "_mask.bmp", base + "_image.bmp"});
        }
    return pairs;
}

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

double Alpha(const TestBmp& mask, int x, int y) { return (255 - mask.At(x, y)[0]) / 255.0; }

double Brightness(const uint8_t* p) { return (p[0] + p[1] + p[2]) / (3 * 255.0); }

struct Loaded {
    TestBmp mask, image;
};

Loaded Load(const std::string& stem)
{
    return {ReadTestBmp(DataDir() + stem + "_mask.bmp"),
            ReadTestBmp(DataDir() + stem + "_image.bmp")};
}

// The coverage-weighted mean colour of a picture.
struct Mean {
    double r = 0, g = 0, b = 0, brightness = 0;
};

Mean MeanColour(const Loaded& p)
{
    Mean m;
    double weight = 0;
    for (int y = 0; y < p.image.height; ++y)
        for (int x = 0; x < p.image.width; ++x) {
            const double a = Alpha(p.mask, x, y);
            const uint8_t* c = p.image.At(x, y);
            m.r += a * c[0] / 255.0;
            m.g += a * c[1] / 255.0;
            m.b += a * c[2] / 255.0;
            weight += a;
        }
    if (weight > 0) {
        m.r /= weight;
        m.g /= weight;
        m.b /= weight;
    }
    m.brightness = (m.r + m.g + m.b) / 3;
    return m;
}

// Columns (or rows) where the picture is at least half opaque.
struct Extent {
    int first = -1, last = -1;
};

Extent OpaqueColumns(const TestBmp& mask)
{
    Extent e;
    for (int x = 0; x < mask.width; ++x)
        for (int y = 0; y < mask.height; ++y)
            if (Alpha(mask, x, y) >= 0.5) {
                if (e.first < 0)
                    e.first = x;
                e.last = x;
                break;
            }
    return e;
}

// Centres of the opaque runs of one row.
std::vector<double> RunCentres(const TestBmp& mask, int y)
{
    std::vector<double> centres;
    int start = -1;
    for (int x = 0; x <= mask.width; ++x) {
        const bool opaque = x < mask.width && Alpha(mask, x, y) >= 0.5;
        if (opaque && start < 0)
            start = x;
        if (!opaque && start >= 0) {
            centres.push_back((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

}  // namespace

TEST(PictureSet, EveryLoadedPairIsALoadableBitmapPair)
{
    for (const Pair& pair : LoadedPairs()) {
        SCOPED_TRACE(pair.mask);
        const TestBmp mask = ReadTestBmp(DataDir() + pair.mask);
        const TestBmp image = ReadTestBmp(DataDir() + pair.image);
        ASSERT_TRUE(mask.ok) << mask.problem;
        ASSERT_TRUE(image.ok) << image.problem;
        EXPECT_TRUE(PowerOfTwo(mask.width) && PowerOfTwo(mask.height))
            << mask.width << " x " << mask.height;
        EXPECT_EQ(mask.width, image.width);
        EXPECT_EQ(mask.height, image.height);
        bool someOpaque = false, someTransparent = false;
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x) {
                someOpaque |= mask.At(x, y)[0] < 250;
                someTransparent |= mask.At(x, y)[0] > 5;
            }
        EXPECT_TRUE(someOpaque) << "the mask hides the whole picture";
        EXPECT_TRUE(someTransparent) << "the mask shows the whole rectangle";
    }
}

TEST(PictureSet, PlainBlockIsOpaqueWhite)
{
    const TestBmp mask = ReadTestBmp(DataDir() + "black.bmp");
    const TestBmp image = ReadTestBmp(DataDir() + "white.bmp");
    ASSERT_TRUE(mask.ok) << mask.problem;
    ASSERT_TRUE(image.ok) << image.problem;
    EXPECT_TRUE(PowerOfTwo(mask.width) && PowerOfTwo(mask.height));
    ASSERT_EQ(mask.width, image.width);
    ASSERT_EQ(mask.height, image.height);
    for (size_t i = 0; i < mask.rgb.size(); ++i) {
        ASSERT_EQ(mask.rgb[i], 0) << "byte " << i;
        ASSERT_EQ(image.rgb[i], 255) << "byte " << i;
    }
}

TEST(PictureSet, IconsArePngsOfTheirSizes)
{
    const std::string icons = StageDir() + "/icons/";
    for (const char* program : {"clavorune", "clavorune-tuning"})
        for (unsigned size : {48u, 256u}) {
            const std::string path = icons + program + "-" + std::to_string(size) + ".png";
            SCOPED_TRACE(path);
            std::ifstream in(path, std::ios::binary);
            ASSERT_TRUE(in);
            const std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), {});
            ASSERT_GE(f.size(), 24u);
            EXPECT_EQ(std::string(f.begin() + 1, f.begin() + 4), "PNG");
            auto be32 = [&](size_t at) {
                return static_cast<unsigned>(f[at] << 24 | f[at + 1] << 16 | f[at + 2] << 8 |
                                             f[at + 3]);
            };
            EXPECT_EQ(be32(16), size);  // IHDR width
            EXPECT_EQ(be32(20), size);  // IHDR height
        }
}

// Pictures that the game multiplies by a colour must be light, or the
// colour would not show.
TEST(PictureSet, TintedPicturesAreLight)
{
    for (const char* stem :
         {"circle", "liga", "note_black", "note_white", "note_flag", "pause_quarter",
          "pause_eight_head", "pause_eight_stick", "pointer", "particle", "blust", "aura_0",
          "aura_1", "explosion_0", "explosion_1", "explosion_2", "bud_light"}) {
        SCOPED_TRACE(stem);
        const Loaded p = Load(stem);
        ASSERT_TRUE(p.mask.ok && p.image.ok);
        EXPECT_GT(MeanColour(p).brightness, 0.75);
    }
}

// Note names are tinted yellow over the flowers: white letters that keep a
// dark outline.
TEST(PictureSet, NoteNamesAreWhiteLettersWithADarkOutline)
{
    for (const char* stem : {"do", "re", "mi", "fa", "sol", "la", "ti", "C", "D", "E", "F", "G",
                             "A", "B"}) {
        SCOPED_TRACE(stem);
        const Loaded p = Load(stem);
        ASSERT_TRUE(p.mask.ok && p.image.ok);
        int white = 0, dark = 0;
        for (int y = 0; y < p.image.height; ++y)
            for (int x = 0; x < p.image.width; ++x) {
                if (Alpha(p.mask, x, y) < 0.99)
                    continue;
                const double b = Brightness(p.image.At(x, y));
                white += b > 0.95;
                dark += b < 0.25;
            }
        EXPECT_GT(white, 60);
        EXPECT_GT(dark, 60);
    }
}

// The flower levels draw the sharp and flat without transparency, as a tile:
// the image must be a dark sign on a light ground, the mask the sign alone.
TEST(PictureSet, AccidentalsAreDarkSignsOnALightGround)
{
    for (const char* stem : {"diez", "bemol", "bekar"}) {
        SCOPED_TRACE(stem);
        const Loaded p = Load(stem);
        ASSERT_TRUE(p.mask.ok && p.image.ok);
        double signSum = 0, groundSum = 0;
        int sign = 0, ground = 0;
        for (int y = 0; y < p.image.height; ++y)
            for (int x = 0; x < p.image.width; ++x) {
                const double a = Alpha(p.mask, x, y);
                const double b = Brightness(p.image.At(x, y));
                if (a > 0.99) {
                    signSum += b;
                    ++sign;
                } else if (a < 0.01) {
                    groundSum += b;
                    ++ground;
                }
            }
        ASSERT_GT(sign, 0);
        ASSERT_GT(ground, 0);
        EXPECT_LT(signSum / sign, 0.3);
        EXPECT_GT(groundSum / ground, 0.9);
    }
}

// Red flowers and badges stand for notes on a line, blue ones for spaces.
TEST(PictureSet, RedAndBlueSeriesKeepTheirColours)
{
    const std::pair<std::string, bool> cases[] = {
        {"flower_red_0", true},   {"flower_red_2", true},   {"flower_red_4", true},
        {"flower_blue_0", false}, {"flower_blue_2", false}, {"flower_blue_4", false},
        {"result_0", true},       {"result_1", false}};
    for (const auto& [stem, red] : cases) {
        SCOPED_TRACE(stem);
        const Loaded p = Load(stem);
        ASSERT_TRUE(p.mask.ok && p.image.ok);
        const Mean m = MeanColour(p);
        if (red)
            EXPECT_GT(m.r, m.b + 0.15);
        else
            EXPECT_GT(m.b, m.r + 0.15);
    }
}

// A flower opens: every frame covers more of its square than the one before.
TEST(PictureSet, FlowersOpenFrameByFrame)
{
    for (const char* series : {"flower_red", "flower_blue"}) {
        double last = 0;
        for (int n = 0; n < 5; ++n) {
            const std::string stem = std::string(series) + "_" + std::to_string(n);
            SCOPED_TRACE(stem);
            const Loaded p = Load(stem);
            ASSERT_TRUE(p.mask.ok);
            double cover = 0;
            for (int y = 0; y < p.mask.height; ++y)
                for (int x = 0; x < p.mask.width; ++x)
                    cover += Alpha(p.mask, x, y);
            EXPECT_GT(cover, last);
            last = cover;
        }
    }
}

// The game draws the start limit before its place in orientation 0 and
// turns it for the end: it must point right, its weight at the left.
TEST(PictureSet, LimitPointsRight)
{
    const Loaded p = Load("limit");
    ASSERT_TRUE(p.mask.ok);
    double sum = 0, weight = 0, top = 0, bottom = 0;
    for (int y = 0; y < p.mask.height; ++y)
        for (int x = 0; x < p.mask.width; ++x) {
            const double a = Alpha(p.mask, x, y);
            sum += a * (x + 0.5);
            weight += a;
            (y < p.mask.height / 2 ? top : bottom) += a;
        }
    EXPECT_LT(sum / weight, 0.47 * p.mask.width);
    EXPECT_NEAR(top / bottom, 1.0, 0.05);
}

// The stems stand at 0.42 of the head's width from its centre, so the heads
// must reach nearly across their bitmap.
TEST(PictureSet, NoteHeadsFillTheirWidth)
{
    for (const char* stem : {"note_black", "note_white"}) {
        SCOPED_TRACE(stem);
        const Loaded p = Load(stem);
        ASSERT_TRUE(p.mask.ok);
        const Extent e = OpaqueColumns(p.mask);
        EXPECT_LE(e.first, 0.06 * p.mask.width);
        EXPECT_GE(e.last, 0.94 * p.mask.width - 1);
    }
}

// The bass clef stands with its two dots on either side of the F line, two
// thirds up its picture.
TEST(PictureSet, BassClefDotsStraddleTheFLine)
{
    const Loaded p = Load("base_key");
    ASSERT_TRUE(p.mask.ok);
    const int fLine = p.mask.height / 3;  // rows counted from the top
    const Extent columns = OpaqueColumns(p.mask);
    // the dots are the rightmost part of the clef
    int above = 0, below = 0, onLine = 0;
    for (int x = columns.last - p.mask.width / 12; x <= columns.last; ++x)
        for (int y = 0; y < p.mask.height; ++y) {
            if (Alpha(p.mask, x, y) < 0.5)
                continue;
            if (std::abs(y - fLine) <= 1)
                ++onLine;
            else
                (y < fLine ? above : below)++;
        }
    EXPECT_GT(above, 20);
    EXPECT_GT(below, 20);
    EXPECT_EQ(onLine, 0);
}

// The flat is moved one line distance up in key signatures because its
// bowl sits low in the picture: its widest part lies in the lower half.
TEST(PictureSet, FlatBowlSitsLow)
{
    const Loaded p = Load("bemol");
    ASSERT_TRUE(p.mask.ok);
    int widestRow = -1, widest = 0;
    for (int y = 0; y < p.mask.height; ++y) {
        int count = 0;
        for (int x = 0; x < p.mask.width; ++x)
            count += Alpha(p.mask, x, y) >= 0.5;
        if (count > widest) {
            widest = count;
            widestRow = y;
        }
    }
    EXPECT_GT(widestRow, p.mask.height / 2);  // rows counted from the top
    EXPECT_LT(widestRow, p.mask.height * 7 / 8);
}

// Eighth-rest heads are stacked one step down and 0.421875 widths left each,
// with the stick under the last head at that head's x: the slanted stroke
// must meet itself at every seam.
TEST(PictureSet, EighthRestStrokeJoinsAcrossTiles)
{
    const Loaded head = Load("pause_eight_head");
    const Loaded stick = Load("pause_eight_stick");
    ASSERT_TRUE(head.mask.ok && stick.mask.ok);
    ASSERT_EQ(head.mask.width, stick.mask.width);
    const int w = head.mask.width;
    const std::vector<double> headTop = RunCentres(head.mask, 0);
    const std::vector<double> headBottom = RunCentres(head.mask, head.mask.height - 1);
    const std::vector<double> stickTop = RunCentres(stick.mask, 0);
    ASSERT_FALSE(headTop.empty());
    ASSERT_EQ(headBottom.size(), 1u);
    ASSERT_EQ(stickTop.size(), 1u);
    // head over head: the lower tile sits 0.421875 w further left
    EXPECT_NEAR(headTop.back() - 0.421875 * w, headBottom[0], 2.0);
    // the stick under the last head, at the same x
    EXPECT_NEAR(stickTop[0], headBottom[0], 2.0);
}

// The writer pads rows to four bytes and stores them bottom-up.
TEST(PictureSet, WriterPadsRowsAndStoresThemBottomUp)
{
    BG_Raster raster(3, 2, {10, 20, 30});
    raster.At(0, 0) = {255, 0, 0};  // top left
    raster.At(2, 1) = {0, 0, 255};  // bottom right
    const std::string path = ::testing::TempDir() + "clavorune_writer_test.bmp";
    WriteBmp24(path, raster);
    const TestBmp bmp = ReadTestBmp(path);
    std::remove(path.c_str());
    ASSERT_TRUE(bmp.ok) << bmp.problem;
    ASSERT_EQ(bmp.width, 3);
    ASSERT_EQ(bmp.height, 2);
    EXPECT_EQ(bmp.At(0, 0)[0], 255);
    EXPECT_EQ(bmp.At(0, 0)[2], 0);
    EXPECT_EQ(bmp.At(2, 1)[2], 255);
    EXPECT_EQ(bmp.At(1, 1)[1], 20);
}

// A missing music font is reported by name, ends with a failure code and
// leaves no half-drawn set behind.
TEST(PictureGenerator, RejectsAMissingFont)
{
    const std::filesystem::path folder = ::testing::TempDir() + "clavorune-no-font";
    std::filesystem::remove_all(folder);
    const std::string command = std::string("\"") + CLAVORUNE_PICTURE_GENERATOR + "\" --data \"" +
                                (folder / "Data").string() + "\" --icons \"" + (folder / "icons").string() +
                                "\" --sheet \"" + (folder / "sheet.png").string() + "\" --font \"" +
                                (folder / "no-such-font.otf").string() + "\" 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("cannot open the music font " + (folder / "no-such-font.otf").string()), std::string::npos)
        << output;
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            EXPECT_FALSE(entry.is_regular_file()) << "written: " << entry.path();
        }
    }
    std::filesystem::remove_all(folder);
}
