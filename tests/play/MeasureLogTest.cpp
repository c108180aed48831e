// The record of measures: a play's lines appended in one write and read
// back as the play, past torn and foreign lines, by the header's names, with
// many writers at once; and which measures are trouble.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/TempFolder.h"
#include "play/MeasureLog.h"
#include "play/MeasureTrouble.h"

namespace {

BG_MeasurePlay Play(std::vector<BG_MeasureMistakes> measures, std::string title = "Song", u32 pass = 0)
{
    BG_MeasurePlay play;
    play.mWhen = "2026-12-18 17:05:09";
    play.mBook = "Book";
    play.mTitle = std::move(title);
    play.mHands = "right";
    play.mSpeed = 70;
    play.mPass = pass;
    play.mId = BG_MeasureLog::NewPlayId();
    play.mMeasures = std::move(measures);
    return play;
}

TEST(MeasureLog, APlayIsOneLineAMeasureBelowTheHeaderAndReadsBackWhole)
{
    TempFolder folder;
    const BG_MeasureLog log(folder.Path() / "deep/measures.tsv");
    BG_MeasurePlay first = Play({{3, 1, 0, 250}, {4, 0, 2, 0}, {5, 0, 0, 16}}, "Tab\there\\ and\nthere");
    BG_MeasurePlay second = Play({{1, 0, 0, 0}}, "Song", 4);
    second.mId.clear();
    ASSERT_TRUE(log.Append(first));
    const std::string before = TempFolder::Read(log.File());
    ASSERT_TRUE(log.Append(second));
    ASSERT_TRUE(log.Append(Play({}))) << "a play without measures writes nothing";
    const std::string after = TempFolder::Read(log.File());
    EXPECT_EQ(after.substr(0, before.size()), before) << "what was there is never rewritten";
    EXPECT_EQ(after.substr(0, after.find('\n')), BG_MeasureLog::kHeader);
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 5);
    EXPECT_NE(before.find("Tab\\there\\\\ and\\nthere"), std::string::npos) << before;

    std::vector<BG_MeasurePlay> plays;
    ASSERT_TRUE(log.Read(plays));
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0], first);
    EXPECT_EQ(plays[1].mMeasures, second.mMeasures);
    EXPECT_EQ(plays[1].mPass, 4u);
    EXPECT_EQ(plays[1].mId.size(), 16u) << "a play without an id gets one";
}

TEST(MeasureLog, ATornLineIsClosedBeforeTheNextPlayAndSkipped)
{
    TempFolder folder;
    const BG_MeasureLog log(folder.Path() / "measures.tsv");
    const BG_MeasurePlay first = Play({{1, 0, 0, 0}, {2, 1, 0, 0}});
    ASSERT_TRUE(log.Append(first));
    const std::string whole = BG_MeasureLog::FormatLines(Play({{7, 3, 3, 3}}));
    // Cut anywhere, even inside the last number or the play's id, the line
    // is refused.
    for (const std::size_t cut : {std::size_t{5}, whole.size() - 20, whole.size() - 2}) {
        std::ofstream(log.File(), std::ios::app) << whole.substr(0, cut);
        const BG_MeasurePlay next = Play({{2, 0, 1, 0}});
        ASSERT_TRUE(log.Append(next));
    }
    std::vector<BG_MeasurePlay> plays;
    ASSERT_TRUE(log.Read(plays));
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[0], first);
    for (std::size_t i = 1; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].mMeasures, (std::vector<BG_MeasureMistakes>{{2, 0, 1, 0}}));
    }
}

TEST(MeasureLog, ColumnsAreFoundByTheHeadersNamesAndBadLinesAreSkipped)
{
    const std::string id = "0123456789abcdef";
    const std::string later =
        "play\tmeasure\tnew column\tdate\tbook\ttitle\thands\tspeed\tpass\twrong\tearly\twaiting_ms\n" + id +
        "\t6\tx\t2026-12-18 17:05:09\tB\tT\tleft\t90\t0\t1\t2\t3\n";
    std::vector<BG_MeasurePlay> plays;
    BG_MeasureLog::Parse(later, plays);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].mHands, "left");
    EXPECT_EQ(plays[0].mMeasures, (std::vector<BG_MeasureMistakes>{{6, 1, 2, 3}}));

    const std::string good = "2026-12-18 17:05:09\tB\tT\tboth\t100\t0\t2\t0\t0\t0\t" + id;
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    for (const std::string& bad : {good + "\textra", replaced("both", "feet"), replaced("\t100\t", "\t0\t"),
                                   replaced("\t2\t", "\t0\t"), replaced("\t0\t0\t0\t", "\t-1\t0\t0\t"),
                                   replaced(id, "0123456789ABCDEF"), replaced("2026-12-18 17:05:09", "yesterday")}) {
        plays.clear();
        BG_MeasureLog::Parse(std::string(BG_MeasureLog::kHeader) + "\n" + bad + "\n", plays);
        EXPECT_TRUE(plays.empty()) << bad;
    }
    plays.clear();
    BG_MeasureLog::Parse(good + "\r\n" + good + "\n", plays);
    ASSERT_EQ(plays.size(), 1u) << "without a header the columns are those written; a line end of another system";
    EXPECT_EQ(plays[0].mMeasures.size(), 2u);
    plays.clear();
    BG_MeasureLog::Parse("date\tsomething else\n" + good + "\n", plays);
    EXPECT_TRUE(plays.empty()) << "a header without our columns is no record of ours";

    TempFolder folder;
    std::vector<BG_MeasurePlay> none{Play({{1, 0, 0, 0}})};
    EXPECT_TRUE(BG_MeasureLog(folder.Path() / "none.tsv").Read(none));
    EXPECT_TRUE(none.empty());
    std::string why;
    EXPECT_FALSE(BG_MeasureLog(folder.Path()).Read(none, &why)) << "a folder is no file to read";
    EXPECT_FALSE(why.empty());
}

// Processes appending at once, each play in one write: every play reads
// back whole and none is mixed into another.
TEST(MeasureLog, ManyWritersAtOnceLeaveEveryPlayWhole)
{
    TempFolder folder;
    const BG_MeasureLog log(folder.Path() / "measures.tsv");
    constexpr int kWriters = 8;
    constexpr u32 kPlays = 40;
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (u32 i = 0; i < kPlays; ++i) {
                std::vector<BG_MeasureMistakes> measures;
                for (u32 m = 1; m <= 30; ++m) {
                    measures.push_back({m, static_cast<u32>(writer), i, m});
                }
                if (!log.Append(Play(measures, "Song " + std::to_string(writer)))) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<BG_MeasurePlay> plays;
    ASSERT_TRUE(log.Read(plays));
    ASSERT_EQ(plays.size(), kWriters * kPlays);
    std::vector<u32> perWriter(kWriters, 0);
    for (const BG_MeasurePlay& play : plays) {
        ASSERT_EQ(play.mMeasures.size(), 30u);
        const u32 writer = play.mMeasures[0].mWrong;
        EXPECT_EQ(play.mTitle, "Song " + std::to_string(writer));
        for (u32 m = 0; m < 30; ++m) {
            EXPECT_EQ(play.mMeasures[m], (BG_MeasureMistakes{m + 1, writer, perWriter[writer], m + 1}));
        }
        ++perWriter[writer];
    }
    const std::string text = TempFolder::Read(log.File());
    EXPECT_EQ(text.find(BG_MeasureLog::kHeader, 1), std::string::npos) << "one header";
}

TEST(MeasureTrouble, TheCostliestMeasuresOfAPlayAndOfASongsRecentPlays)
{
    EXPECT_DOUBLE_EQ(BG_CostOf({1, 2, 1, 1500}), 6.5);
    const BG_MeasurePlay play = Play({{1, 0, 0, 200}, {2, 1, 0, 0}, {3, 0, 1, 1000}, {4, 0, 1, 0}, {5, 0, 0, 900}});
    EXPECT_EQ(BG_CostliestMeasures(play), (std::vector<BG_MeasureCost>{{2, 2.0}, {3, 2.0}, {4, 1.0}}))
        << "a few frames of waiting are no trouble; equal costs keep the bars' order";

    // Measure 5 went wrong in old plays and clean in its last five; measure 2
    // is wrong in one of its two plays, measure 8 of another song always.
    std::vector<BG_MeasurePlay> plays;
    for (int i = 0; i < 3; ++i) {
        plays.push_back(Play({{5, 4, 0, 0}}));
    }
    plays.push_back(Play({{8, 5, 0, 0}}, "Other"));
    for (int i = 0; i < 5; ++i) {
        plays.push_back(Play({{4, 0, 0, 0}, {5, 0, 0, 0}}, "Song", static_cast<u32>(i + 1)));
    }
    plays.push_back(Play({{1, 0, 0, 0}, {2, 1, 0, 0}}));
    plays.push_back(Play({{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 3, 0, 0}}));
    EXPECT_EQ(BG_TroubleMeasures(plays, "Book", "Song"), (std::vector<BG_MeasureCost>{{3, 6.0}, {2, 1.0}}));
    EXPECT_EQ(BG_TroubleText(BG_TroubleMeasures(plays, "Book", "Song"), 2), "trouble: bars 3, 2");
    EXPECT_EQ(BG_TroubleText(BG_TroubleMeasures(plays, "Book", "Other"), 2), "trouble: bar 8");
    EXPECT_TRUE(BG_TroubleMeasures(plays, "Other Book", "Song").empty());
    EXPECT_TRUE(BG_HasPlays(plays, "Book", "Other"));
    EXPECT_FALSE(BG_HasPlays(plays, "Other Book", "Song"));
    const auto all = BG_AllTroubleMeasures(plays);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at({"Book", "Song"}), BG_TroubleMeasures(plays, "Book", "Song"));
    EXPECT_EQ(all.at({"Book", "Other"}), (std::vector<BG_MeasureCost>{{8, 10.0}}));
}

}  // namespace
