// clavorune-song results: the record of the songs played through, read
// from the user's data folder, one line a play with its bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "common/SongToolRunner.h"
#include "common/TempFolder.h"
#include "play/ResultsLog.h"

namespace {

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

}  // namespace
