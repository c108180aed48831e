// clavorune-song results: the record of the songs played through, read
// from the user's data folder, one line a play with its bar, or drawn as a
// chart with the mistakes of each bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "common/PngReader.h"
#include "common/SongToolRunner.h"
#include "common/TempFolder.h"
#include "play/MeasureLog.h"
#include "play/ResultsLog.h"

namespace {

namespace fs = std::filesystem;

class SongResults : public SongTool {
protected:
    void SetUp() override
    {
        SongTool::SetUp();
        const char* saved = std::getenv("XDG_DATA_HOME");
        mSaved = saved ? std::optional<std::string>(saved) : std::nullopt;
        setenv("XDG_DATA_HOME", mData.Path().c_str(), 1);
    }
    void TearDown() override { mSaved ? setenv("XDG_DATA_HOME", mSaved->c_str(), 1) : unsetenv("XDG_DATA_HOME"); }

    static BG_PracticeResult Play(const char* title, u32 right, u32 total, u32 speed)
    {
        BG_PracticeResult result;
        result.mWhen = "2026-12-18 17:05:09";
        result.mBook = "Classics";
        result.mTitle = title;
        result.mSpeed = speed;
        result.mRight = right;
        result.mTotal = total;
        return result;
    }

    TempFolder mData;
    TempFolder mOut;
    std::optional<std::string> mSaved;
};

TEST_F(SongResults, PrintsEveryPlayWithItsBarAndTheBestOfOneSong)
{
    Result empty = RunTool(mOut, {"results"});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_NE(empty.out.find("No results yet"), std::string::npos) << empty.out;

    const BG_ResultsLog log(BG_ResultsLog::DefaultFile());
    ASSERT_TRUE(log.Append(Play("Ode", 15, 30, 70)));
    ASSERT_TRUE(log.Append(Play("Minuet", 9, 9, 100)));
    ASSERT_TRUE(log.Append(Play("Ode", 27, 30, 80)));

    Result all = RunTool(mOut, {"results"});
    EXPECT_EQ(all.status, 0) << all.err;
    const std::string half = "|##########..........|   15/30 ";
    const std::string most = "|##################..|   27/30 ";
    const std::string full = "|####################|    9/9  ";
    EXPECT_LT(all.out.find(half), all.out.find(full)) << all.out;
    EXPECT_LT(all.out.find(full), all.out.find(most)) << all.out;

    Result ode = RunTool(mOut, {"results", "Ode"});
    EXPECT_EQ(ode.status, 0) << ode.err;
    EXPECT_EQ(ode.out.find("Minuet"), std::string::npos) << ode.out;
    EXPECT_NE(ode.out.find("Classics / Ode: best 27/30 both hands at 80%"), std::string::npos) << ode.out;

    Result none = RunTool(mOut, {"results", "Nope"});
    EXPECT_NE(none.out.find("No results for \"Nope\""), std::string::npos) << none.out;
    EXPECT_EQ(RunTool(mOut, {"results", "Ode", "extra"}).status, 1);
}

// The pixels of a colour (within a few steps of each part).
u32 CountColour(const BG_Png& png, int red, int green, int blue)
{
    u32 count = 0;
    for (png_uint_32 y = 0; y < png.mHeight; ++y) {
        for (png_uint_32 x = 0; x < png.mWidth; ++x) {
            const uint32_t p = png.Pixel(x, y);
            const int r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
            count += std::abs(r - red) <= 3 && std::abs(g - green) <= 3 && std::abs(b - blue) <= 3 ? 1 : 0;
        }
    }
    return count;
}

// A record of 200 plays of two songs, the second with its bars: bar 5 goes
// wrong in every play, the others never. Its chart has the lines of both
// songs, and for the second a row a bar with bar 5 in dark red; with
// nothing to draw there is a message and no file.
TEST_F(SongResults, TheChartOfTwoHundredPlaysDrawsTheLinesAndTheBarsOfASong)
{
    const fs::path record = BG_ResultsLog::DefaultFile().parent_path();
    fs::create_directories(record);
    std::string results = std::string(BG_ResultsLog::kHeader) + "\n";
    std::string measures = std::string(BG_MeasureLog::kHeader) + "\n";
    for (u32 i = 0; i < 200; ++i) {
        const bool ode = i % 4 != 0;
        BG_PracticeResult result = Play(ode ? "Ode" : "Minuet", 20 + i / 10, 40, 50 + 10 * (i / 40));
        results += BG_ResultsLog::FormatLine(result) + "\n";
        if (ode) {
            BG_MeasurePlay play;
            play.mWhen = result.mWhen;
            play.mBook = result.mBook;
            play.mTitle = result.mTitle;
            play.mId = BG_MeasureLog::NewPlayId();
            for (u32 bar = 1; bar <= 10; ++bar) {
                play.mMeasures.push_back({bar, bar == 5 ? 4u : 0u, 0, 0});
            }
            measures += BG_MeasureLog::FormatLines(play);
        }
    }
    TempFolder::Write(record / "results.tsv", results);
    TempFolder::Write(record / "measures.tsv", measures);

    const std::string ode = (mOut.Path() / "ode.png").string();
    Result drawn = RunTool(mOut, {"results", "--chart", ode, "Ode"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.out.find("150 plays through and 150 plays of its bars"), std::string::npos) << drawn.out;
    BG_Png png;
    ASSERT_TRUE(BG_ReadPng(ode, png));
    EXPECT_EQ(png.mWidth, 1200u);
    // 150 columns of 10 bars: the dark red cells of bar 5 and the green of
    // the others, nine times as many.
    const u32 red = CountColour(png, 166, 13, 13);
    const u32 green = CountColour(png, 199, 235, 199);
    EXPECT_GT(red, 150u * 10);
    EXPECT_NEAR(static_cast<double>(green) / red, 9.0, 1.0);
    EXPECT_GT(CountColour(png, 31, 120, 181), 300u) << "the song's line";
    EXPECT_EQ(CountColour(png, 217, 94, 3), 0u) << "no other song's line";

    const std::string all = (mOut.Path() / "all.png").string();
    drawn = RunTool(mOut, {"results", "--chart", all});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    ASSERT_TRUE(BG_ReadPng(all, png));
    EXPECT_GT(CountColour(png, 31, 120, 181), 300u) << "the first song's line";
    EXPECT_GT(CountColour(png, 217, 94, 3), 300u) << "the second song's line";
    EXPECT_EQ(CountColour(png, 166, 13, 13), 0u) << "the bars are drawn for one song only";

    const std::string none = (mOut.Path() / "none.png").string();
    const Result nothing = RunTool(mOut, {"results", "--chart", none, "Nope"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.err.find("Nothing to chart: no plays of \"Nope\""), std::string::npos) << nothing.err;
    EXPECT_FALSE(fs::exists(none));
    EXPECT_EQ(RunTool(mOut, {"results", "--chart"}).status, 1);
    const std::string folder = (mOut.Path() / "no/such/folder/out.png").string();
    const Result unwritable = RunTool(mOut, {"results", "--chart", folder, "Ode"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("Error to write the chart"), std::string::npos) << unwritable.err;
}

}  // namespace
