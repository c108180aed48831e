// What a long record of progress costs at the game's start: reading a
// results file of 20000 plays of 200 songs, and finding the best of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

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

}  // namespace

