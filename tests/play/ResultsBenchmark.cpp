// What a long record of progress costs at the game's start: reading a
// results file of 20000 plays of 200 songs, and finding the best of each;
// reading a record of measures of 20000 plays of 16 measures, and finding
// the trouble of every song.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "play/MeasureLog.h"
#include "play/MeasureTrouble.h"
#include "play/ResultsLog.h"

namespace {

namespace fs = std::filesystem;

const BG_ResultsLog& Log()
{
    static const BG_ResultsLog log = [] {
        const fs::path file = fs::temp_directory_path() / "clavorune-bench-results" / "results.tsv";
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        std::string text = std::string(BG_ResultsLog::kHeader) + "\n";
        for (int i = 0; i < 20000; ++i) {
            BG_PracticeResult result;
            result.mWhen = "2026-12-18 17:05:09";
            result.mBook = "Book " + std::to_string(i % 10);
            result.mTitle = "A song of some length number " + std::to_string(i % 200);
            result.mSpeed = 40 + 10 * static_cast<u32>(i % 12);
            result.mRight = static_cast<u32>(i % 31);
            result.mTotal = 30;
            result.mWaitSeconds = 12.5;
            text += BG_ResultsLog::FormatLine(result) + "\n";
        }
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        return BG_ResultsLog(file);
    }();
    return log;
}

void BM_ReadResultsAndFindTheBest(benchmark::State& state)
{
    std::vector<BG_PracticeResult> results;
    for (auto _ : state) {
        Log().Read(results);
        benchmark::DoNotOptimize(BG_BestResults(results));
    }
    state.counters["plays"] = static_cast<double>(results.size());
}
BENCHMARK(BM_ReadResultsAndFindTheBest)->Unit(benchmark::kMillisecond);

constexpr int kMeasurePlays = 20000;
constexpr u32 kMeasuresAPlay = 16;

const BG_MeasureLog& MeasureLog()
{
    static const BG_MeasureLog log = [] {
        const fs::path file = fs::temp_directory_path() / "clavorune-bench-measures" / "measures.tsv";
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        std::string text = std::string(BG_MeasureLog::kHeader) + "\n";
        for (int i = 0; i < kMeasurePlays; ++i) {
            BG_MeasurePlay play;
            play.mWhen = "2026-12-18 17:05:09";
            play.mBook = "Book " + std::to_string(i % 10);
            play.mTitle = "A song of some length number " + std::to_string(i % 200);
            play.mSpeed = 40 + 10 * static_cast<u32>(i % 12);
            play.mPass = static_cast<u32>(i % 3);
            play.mId = BG_MeasureLog::NewPlayId();
            for (u32 m = 1; m <= kMeasuresAPlay; ++m) {
                play.mMeasures.push_back({m, (m * 7 + static_cast<u32>(i)) % 4, m % 3, (m * 131) % 2000});
            }
            text += BG_MeasureLog::FormatLines(play);
        }
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        return BG_MeasureLog(file);
    }();
    return log;
}

void BM_ReadMeasures(benchmark::State& state)
{
    std::vector<BG_MeasurePlay> plays;
    for (auto _ : state) {
        MeasureLog().Read(plays);
        benchmark::DoNotOptimize(plays.data());
    }
    state.counters["plays"] = static_cast<double>(plays.size());
    state.counters["MB"] = static_cast<double>(fs::file_size(MeasureLog().File())) / 1e6;
}
BENCHMARK(BM_ReadMeasures)->Unit(benchmark::kMillisecond);

void BM_ReadMeasuresAndFindTheTrouble(benchmark::State& state)
{
    std::vector<BG_MeasurePlay> plays;
    for (auto _ : state) {
        MeasureLog().Read(plays);
        benchmark::DoNotOptimize(BG_AllTroubleMeasures(plays));
    }
    state.counters["plays"] = static_cast<double>(plays.size());
}
BENCHMARK(BM_ReadMeasuresAndFindTheTrouble)->Unit(benchmark::kMillisecond);

}  // namespace

