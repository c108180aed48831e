// The records of progress (results.tsv, measures.tsv) appended by a writer
// killed with SIGKILL anywhere in its appends: every entry written before the
// kill reads back whole, the next program's append stands whole after it,
// and of the entry in flight only whole lines are read. (A kill can cut a
// write at a page of the file, so a play's lines may be read in part.)
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/KillWriter.h"
#include "common/TempFolder.h"
#include "play/MeasureLog.h"
#include "play/ResultsLog.h"

namespace {

// One record as the test sees it: entries named by a number.
struct Record {
    const char* name;
    std::function<bool(int number)> append;
    // The numbers of the entries read back, and those of them that hold
    // only some of their lines; false when a line holds what no entry had.
    std::function<bool(std::vector<int>& numbers, std::set<int>& partial)> read;
};

constexpr u32 kMeasures = 30;

Record Results(const std::filesystem::path& file)
{
    const BG_ResultsLog log(file);
    return {"results",
            [log](int number) {
                BG_PracticeResult result;
                result.mWhen = "2026-12-18 17:05:09";
                result.mBook = "Book";
                result.mTitle = "Song\t" + std::to_string(number);
                result.mRight = static_cast<u32>(number);
                result.mTotal = static_cast<u32>(number);
                return log.Append(result);
            },
            [log](std::vector<int>& numbers, std::set<int>&) {
                std::vector<BG_PracticeResult> results;
                if (!log.Read(results)) {
                    return false;
                }
                for (const BG_PracticeResult& result : results) {
                    if (result.mTitle != "Song\t" + std::to_string(result.mRight) || result.mTotal != result.mRight) {
                        return false;
                    }
                    numbers.push_back(static_cast<int>(result.mRight));
                }
                return true;
            }};
}

Record Measures(const std::filesystem::path& file)
{
    const BG_MeasureLog log(file);
    return {"measures",
            [log](int number) {
                BG_MeasurePlay play;
                play.mWhen = "2026-12-18 17:05:09";
                play.mTitle = "Song " + std::to_string(number);
                play.mId = BG_MeasureLog::NewPlayId();
                // Long enough that a play's lines cross a page of the file now and then.
                for (u32 m = 1; m <= kMeasures; ++m) {
                    play.mMeasures.push_back({m, static_cast<u32>(number), m, 1000 * m});
                }
                return log.Append(play);
            },
            [log](std::vector<int>& numbers, std::set<int>& partial) {
                std::vector<BG_MeasurePlay> plays;
                if (!log.Read(plays)) {
                    return false;
                }
                for (const BG_MeasurePlay& play : plays) {
                    if (play.mMeasures.empty() || play.mMeasures.size() > kMeasures) {
                        return false;
                    }
                    const u32 number = play.mMeasures[0].mWrong;
                    if (play.mMeasures.size() < kMeasures) {
                        partial.insert(static_cast<int>(number));
                    }
                    for (u32 m = 0; m < play.mMeasures.size(); ++m) {
                        if (play.mMeasures[m] != BG_MeasureMistakes{m + 1, number, m + 1, 1000 * (m + 1)}) {
                            return false;
                        }
                    }
                    if (play.mTitle != "Song " + std::to_string(number)) {
                        return false;
                    }
                    numbers.push_back(static_cast<int>(number));
                }
                return true;
            }};
}

TEST(RecordFile, AWriterKilledAnywhereLeavesEveryEarlierLineWholeAndTheNextAppendStandsWhole)
{
    // How many appends the writer saw finished, shared with it.
    auto* finished = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(finished, MAP_FAILED);
    TempFolder folder;
    for (const Record& record : {Results(folder.Path() / "results.tsv"), Measures(folder.Path() / "measures.tsv")}) {
        SCOPED_TRACE(record.name);
        std::mt19937 random(30);
        std::vector<int> expected;
        int appends = 0;
        int inFlight = 0;  // kills after a write had reached the file but before its append returned
        std::set<int> inFlightNumbers;
        std::size_t cut = 0;
        constexpr int kKills = 120;
        for (int kill = 0; kill < kKills; ++kill) {
            const int first = kill * 1000 + 1;
            finished->store(0);
            const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 6000)(random));
            ASSERT_TRUE(BG_KillWriterAfter(
                [&](int round) {
                    if (!record.append(first + round)) {
                        throw std::string("the append failed");
                    }
                    finished->store(round + 1);
                },
                delay))
                << "the writer ended on its own";
            const int done = finished->load();
            appends += done;
            for (int round = 0; round < done; ++round) {
                expected.push_back(first + round);
            }
            std::vector<int> numbers;
            std::set<int> partial;
            ASSERT_TRUE(record.read(numbers, partial)) << "a line read back cut, after kill " << kill;
            if (numbers.size() == expected.size() + 1 && numbers.back() == first + done) {
                expected.push_back(first + done);
                inFlightNumbers.insert(first + done);
                ++inFlight;
            }
            ASSERT_EQ(numbers, expected) << "after kill " << kill;

            // The next program appends after whatever the kill left.
            ASSERT_TRUE(record.append(first + 998));
            expected.push_back(first + 998);
            numbers.clear();
            partial.clear();
            ASSERT_TRUE(record.read(numbers, partial));
            ASSERT_EQ(numbers, expected) << "after the append following kill " << kill;
            for (const int number : partial) {
                ASSERT_TRUE(inFlightNumbers.contains(number)) << number << " was finished, yet only some of it reads";
            }
            cut = partial.size();
        }
        EXPECT_GT(appends, 0) << "no append was ever finished";
        EXPECT_GT(inFlight, 0) << "no kill came in the middle of an append";
        std::printf("%s: %d kills, %d appends finished, %d kills in the middle of an append, %zu of them cut\n",
                    record.name, kKills, appends, inFlight, cut);
    }
    ::munmap(finished, sizeof(std::atomic<int>));
}

}  // namespace
