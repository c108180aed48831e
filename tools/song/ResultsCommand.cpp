// results [TITLE]: the learner's record of the songs played through, oldest
// first, each with a bar of right notes for the notes to play.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "base/Error.h"
#include "play/ResultsLog.h"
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

int Results(const std::vector<std::string>& arguments)
{
    const BG_ResultsLog log;
    std::vector<BG_PracticeResult> results;
    std::string why;
    if (!log.Read(results, &why)) {
        throw BG_Error("Error to read the results " + log.File().string() + ": " + why);
    }
    const std::string* title = arguments.empty() ? nullptr : &arguments[0];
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

BG_SongCommandEntry entry({"results", "[TITLE]",
                           "prints the results of the songs played through (of one song with TITLE), oldest first, "
                           "with a bar of right notes for the notes to play",
                           Results, 0, 1});

}  // namespace
