// The results file: appended line by line and never rewritten, read back
// past lines it cannot use, and the best play of each song.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/TempFolder.h"
#include "play/ResultsLog.h"

namespace {

BG_PracticeResult Result(u32 right, u32 total, u32 speed, u32 failures = 0, std::string range = "all")
{
    BG_PracticeResult result;
    result.mWhen = "2026-12-18 17:05:09";
    result.mBook = "Book";
    result.mTitle = "Song";
    result.mHands = "both";
    result.mLevel = 5;
    result.mSpeed = speed;
    result.mRange = std::move(range);
    result.mRight = right;
    result.mFailures = failures;
    result.mTotal = total;
    result.mWaitSeconds = 3.5;
    return result;
}

TEST(ResultsLog, AppendsBelowAHeaderAndReadsBackWhatWasWritten)
{
    TempFolder folder;
    const BG_ResultsLog log(folder.Path() / "deep/folder/results.tsv");
    // A MIDI track name may hold tabs and line breaks, and a title a backslash.
    BG_PracticeResult first = Result(27, 30, 80, 2, "3-7");
    first.mTitle = "Tab\there\nand\r\nthere \\ too";
    const BG_PracticeResult second = Result(30, 30, 100);
    ASSERT_TRUE(log.Append(first));
    const std::string before = TempFolder::Read(log.File());
    ASSERT_TRUE(log.Append(second));
    const std::string after = TempFolder::Read(log.File());
    EXPECT_EQ(after.substr(0, before.size()), before) << "what was there is never rewritten";
    EXPECT_EQ(after.substr(0, after.find('\n')), BG_ResultsLog::kHeader);

    std::vector<BG_PracticeResult> results;
    ASSERT_TRUE(log.Read(results));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], first) << "the title as it was";
    EXPECT_NE(before.find("\tTab\\there\\nand\\r\\nthere \\\\ too\t"), std::string::npos) << before;
    EXPECT_EQ(results[1], second);
    EXPECT_EQ(after.substr(before.size()), "2026-12-18 17:05:09\tBook\tSong\tboth\t5\t100\tall\t30\t0\t30\t3.5\n");
}

TEST(ResultsLog, ALineLeftUnfinishedIsClosedBeforeTheNextAndSkipped)
{
    TempFolder folder;
    const BG_ResultsLog log(folder.Path() / "results.tsv");
    ASSERT_TRUE(log.Append(Result(1, 2, 100)));
    {
        std::ofstream torn(log.File(), std::ios::app);
        torn << "2026-12-18 17:06:00\tBook\tSo";
    }
    ASSERT_TRUE(log.Append(Result(2, 2, 90)));
    std::vector<BG_PracticeResult> results;
    ASSERT_TRUE(log.Read(results));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].mSpeed, 90u);
}

TEST(ResultsLog, AMissingFileIsAnEmptyRecordAndAFolderItCannotWriteIsReported)
{
    TempFolder folder;
    std::vector<BG_PracticeResult> results{Result(1, 1, 100)};
    EXPECT_TRUE(BG_ResultsLog(folder.Path() / "none.tsv").Read(results));
    EXPECT_TRUE(results.empty());

    // A file where the folder should be: no folder, no results file.
    const std::filesystem::path blocked = folder.Path() / "blocked";
    TempFolder::Write(blocked, "not a folder");
    std::string why;
    EXPECT_FALSE(BG_ResultsLog(blocked / "Clavorune/results.tsv").Append(Result(1, 1, 100), &why));
    EXPECT_NE(why.find("blocked"), std::string::npos) << why;
    EXPECT_EQ(TempFolder::Read(blocked), "not a folder");
}

TEST(ResultsLog, LinesThatDoNotParseAreRefused)
{
    const std::string good = BG_ResultsLog::FormatLine(Result(3, 4, 70));
    BG_PracticeResult parsed;
    ASSERT_TRUE(BG_ResultsLog::ParseLine(good, parsed));
    ASSERT_TRUE(BG_ResultsLog::ParseLine(good + "\r", parsed)) << "a line end written on another system";
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    for (const std::string& bad : {std::string(BG_ResultsLog::kHeader), good + "\textra", replaced("\tboth", "\tfeet"),
                                   replaced("\t5\t", "\t7\t"), replaced("\tall", "\t5-3"), replaced("\t70\t", "\t-70\t"),
                                   replaced("\t3.5", "\t-1.0"), replaced("\t4\t3.5", "\tx\t3.5"),
                                   replaced("2026-12-18 17:05:09", "yesterday")}) {
        EXPECT_FALSE(BG_ResultsLog::ParseLine(bad, parsed)) << bad;
    }
}

TEST(ResultsLog, IsReadByTheHeadersNamesSoALaterVersionsFileStillReads)
{
    // More columns, in another order, as a later version may write them.
    const std::string later =
        "waiting\tdate\tmood\ttitle\tbook\thands\tlevel\tspeed\trange\tright\tfailures\ttotal\textra\n"
        "3.5\t2026-12-18 17:05:09\thappy\tSong\tBook\tboth\t5\t80\tall\t27\t1\t30\tx\n"
        "2.0\t2026-12-19 09:00:00\tcalm\tTab\\there\tBook\tleft\t2\t100\t1-4\t4\t0\t4\ty\n"
        "2026-12-19 09:00:00\tBook\tSong\tboth\t5\t80\tall\t27\t1\t30\t3.5\n";  // this version's line
    std::vector<BG_PracticeResult> results;
    BG_ResultsLog::Parse(later, results);
    ASSERT_EQ(results.size(), 2u) << "a line of the other layout is skipped";
    BG_PracticeResult first = Result(27, 30, 80, 1);
    EXPECT_EQ(results[0], first);
    EXPECT_EQ(results[1].mTitle, "Tab\there");
    EXPECT_EQ(results[1].mHands, "left");
    EXPECT_EQ(results[1].mRange, "1-4");
    EXPECT_EQ(results[1].mWaitSeconds, 2.0);

    // A header that lacks a column is no record of ours; a file without a
    // header is read in this version's order.
    results.clear();
    BG_ResultsLog::Parse("date\tbook\ttitle\n" + BG_ResultsLog::FormatLine(first) + "\n", results);
    EXPECT_TRUE(results.empty());
    BG_ResultsLog::Parse(BG_ResultsLog::FormatLine(first) + "\n", results);
    EXPECT_EQ(results.size(), 1u);
}

TEST(ResultsLog, TheBestOfASongWhoseTitleHoldsATabShows)
{
    TempFolder folder;
    const BG_ResultsLog log(folder.Path() / "results.tsv");
    BG_PracticeResult played = Result(9, 10, 100);
    played.mTitle = "Track\tOne";
    ASSERT_TRUE(log.Append(played));
    std::vector<BG_PracticeResult> results;
    ASSERT_TRUE(log.Read(results));
    const BG_PracticeResult* best = BG_BestResult(results, "Book", "Track\tOne");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->mRight, 9u);
}

TEST(ResultsLog, TheBestIsTheMostRightThenTheFasterThenTheFewerFailures)
{
    BG_PracticeResult otherSong = Result(30, 30, 150);
    otherSong.mTitle = "Other";
    const std::vector<BG_PracticeResult> results = {
        Result(20, 30, 150), Result(27, 30, 60), Result(27, 30, 80, 3), Result(27, 30, 80, 1),
        Result(5, 5, 150, 0, "2-3"), otherSong, Result(0, 0, 150), Result(26, 30, 150),
    };
    const BG_PracticeResult* best = BG_BestResult(results, "Book", "Song");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best, &results[3]);
    EXPECT_EQ(BG_BestResultText(*best), "best 27/30 both hands at 80%");
    EXPECT_EQ(BG_BestResult(results, "Other Book", "Song"), nullptr);
    const auto all = BG_BestResults(results);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at({"Book", "Song"}), results[3]);
    EXPECT_EQ(all.at({"Book", "Other"}), otherSong);
    EXPECT_EQ(BG_BestResult({Result(5, 5, 150, 0, "2-3")}, "Book", "Song"), nullptr) << "a part is no play of the song";
}

TEST(ResultsLog, APlayWithOneHandNeverStandsAsTheBestOfBothHands)
{
    const auto hands = [](BG_PracticeResult result, const char* which) {
        result.mHands = which;
        return result;
    };
    const std::vector<BG_PracticeResult> results = {
        hands(Result(17, 17, 150), "right"), Result(20, 30, 60), hands(Result(10, 13, 100), "left"),
        hands(Result(16, 17, 150), "right"),
    };
    EXPECT_EQ(BG_BestResult(results, "Book", "Song"), &results[1]) << "both hands first, however few right";
    EXPECT_EQ(BG_BestResults(results).at({"Book", "Song"}), results[1]);
    EXPECT_EQ(BG_BestResult(results, "Book", "Song", "right"), &results[0]);
    EXPECT_EQ(BG_BestResult(results, "Book", "Song", "left"), &results[2]);
    EXPECT_EQ(BG_BestResultText(results[0]), "best 17/17 right hand at 150%");
    EXPECT_EQ(BG_ResultText(results[2]), "10/13 left hand at 100%");
    const std::vector<BG_PracticeResult> oneHand(results.begin() + 2, results.end());
    EXPECT_EQ(BG_BestResult(oneHand, "Book", "Song"), &oneHand[1]) << "without both hands, the best of one hand";
    EXPECT_TRUE(BG_BetterResult(results[0], results[3]));
    EXPECT_FALSE(BG_BetterResult(results[0], results[0])) << "as good is not better";
}

}  // namespace
