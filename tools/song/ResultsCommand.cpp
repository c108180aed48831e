// results [--chart OUT.png] [TITLE]: the learner's record of the songs
// played through, oldest first, each with a bar of right notes for the notes
// to play; or drawn as a chart (tools/song/ResultsChart.h).
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "base/Error.h"
#include "platform/FileIO.h"
#include "play/MeasureLog.h"
#include "play/ResultsLog.h"
#include "tools/song/ResultsChart.h"
#include "tools/song/SongTool.h"

namespace {

constexpr int kBarWidth = 20;

std::string Bar(const BG_PracticeResult& result)
{
    const int filled = result.mTotal == 0
                           ? 0
                           : static_cast<int>((static_cast<unsigned long long>(result.mRight) * kBarWidth * 2 +
                                               result.mTotal) / (2ULL * result.mTotal));
    const int shown = std::min(filled, kBarWidth);
    return "|" + std::string(shown, '#') + std::string(kBarWidth - shown, '.') + "|";
}

// The chart of the results (of one title) and of its measures into out.
int Chart(const std::string& out, const std::vector<BG_PracticeResult>& results, const std::string* title)
{
    BG_ChartRecord record;
    for (const BG_PracticeResult& result : results) {
        if (title == nullptr || result.mTitle == *title) {
            record.mResults.push_back(result);
        }
    }
    const BG_MeasureLog measures;
    if (title != nullptr) {
        record.mTitle = *title;
        std::vector<BG_MeasurePlay> plays;
        std::string why;
        if (!measures.Read(plays, &why)) {
            throw BG_Error("Error to read the measures played " + measures.File().string() + ": " + why);
        }
        for (BG_MeasurePlay& play : plays) {
            if (play.mTitle == *title) {
                record.mMeasurePlays.push_back(std::move(play));
            }
        }
    }
    std::string png;
    if (!BG_DrawResultsChart(record, png)) {
        std::cerr << "Nothing to chart: "
                  << (title != nullptr ? "no plays of \"" + *title + "\" in " : std::string("no results yet in "))
                  << BG_ResultsLog().File().string() << (title != nullptr ? " or " + measures.File().string() : "")
                  << "; " << out << " was not written\n";
        return 1;
    }
    BG_AtomicFile file;
    std::string why;
    if (!file.Begin(out, &why) || !file.Commit(png, &why)) {
        throw BG_Error("Error to write the chart " + out + ": " + why);
    }
    std::cout << "Chart of " << record.mResults.size() << " plays through"
              << (title != nullptr ? " and " + std::to_string(record.mMeasurePlays.size()) + " plays of its bars" : "")
              << " written to " << out << "\n";
    return 0;
}

int Results(const std::vector<std::string>& given)
{
    std::vector<std::string> arguments = given;
    std::string chart;
    if (!arguments.empty() && arguments[0] == "--chart") {
        if (arguments.size() < 2 || arguments[1].empty()) {
            throw BG_Error("usage: clavorune-song results [--chart OUT.png] [TITLE]");
        }
        chart = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() > 1) {
        throw BG_Error("usage: clavorune-song results [--chart OUT.png] [TITLE]");
    }
    const BG_ResultsLog log;
    std::vector<BG_PracticeResult> results;
    std::string why;
    if (!log.Read(results, &why)) {
        throw BG_Error("Error to read the results " + log.File().string() + ": " + why);
    }
    const std::string* title = arguments.empty() ? nullptr : &arguments[0];
    if (!chart.empty()) {
        return Chart(chart, results, title);
    }
    std::size_t shown = 0;
    for (const BG_PracticeResult& result : results) {
        if (title != nullptr && result.mTitle != *title) {
            continue;
        }
        const std::string song = result.mBook.empty() ? result.mTitle : result.mBook + " / " + result.mTitle;
        // One line a play, the bars one above the other: the chart over time.
        char line[160];
        std::snprintf(line, sizeof line, "  %s  %3u/%-3u  %3u%%  %-5s  level %u  %-7s  %u failures  %.1f s waiting  ",
                      Bar(result).c_str(), result.mRight, result.mTotal, result.mSpeed, result.mHands.c_str(),
                      result.mLevel, result.mRange.c_str(), result.mFailures, result.mWaitSeconds);
        std::cout << result.mWhen << line << song << "\n";
        ++shown;
    }
    if (shown == 0) {
        std::cout << (title != nullptr ? "No results for \"" + *title + "\" in " : std::string("No results yet in "))
                  << log.File().string() << "\n";
        return 0;
    }
    if (title != nullptr) {
        for (const BG_PracticeResult& result : results) {
            if (result.mTitle == *title) {
                if (const BG_PracticeResult* best = BG_BestResult(results, result.mBook, result.mTitle)) {
                    std::cout << (result.mBook.empty() ? "" : result.mBook + " / ") << result.mTitle << ": "
                              << BG_BestResultText(*best) << "\n";
                }
                break;
            }
        }
    }
    return 0;
}

BG_SongCommandEntry entry({"results", "[--chart OUT.png] [TITLE]",
                           "prints the results of the songs played through (of one song with TITLE), oldest first, "
                           "with a bar of right notes for the notes to play; with --chart draws them into OUT.png: "
                           "accuracy and speed over the plays, and for TITLE the mistakes in each bar",
                           Results, 0, 3});

}  // namespace
