#include "play/MeasureTrouble.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace {

// Costliest first; of equal costs the earlier measure.
void SortByCost(std::vector<BG_MeasureCost>& measures)
{
    std::sort(measures.begin(), measures.end(), [](const BG_MeasureCost& a, const BG_MeasureCost& b) {
        return a.mCost != b.mCost ? a.mCost > b.mCost : a.mMeasure < b.mMeasure;
    });
}

// Each measure's latest plays of one song, gathered from the newest play back.
class RecentCosts {
public:
    void Add(const BG_MeasurePlay& play)
    {
        for (const BG_MeasureMistakes& measure : play.mMeasures) {
            Sum& sum = mSums[measure.mMeasure];
            if (sum.mPlays < kRecentPlays) {
                ++sum.mPlays;
                sum.mCost += BG_CostOf(measure);
            }
        }
    }

    std::vector<BG_MeasureCost> Trouble() const
    {
        std::vector<BG_MeasureCost> trouble;
        for (const auto& [measure, sum] : mSums) {
            const double mean = sum.mCost / static_cast<double>(sum.mPlays);
            if (mean >= kTroubleCost) {
                trouble.push_back({measure, mean});
            }
        }
        SortByCost(trouble);
        return trouble;
    }

private:
    struct Sum {
        std::size_t mPlays = 0;
        double mCost = 0.0;
    };
    std::unordered_map<u32, Sum> mSums;
};

}  // namespace

double BG_CostOf(const BG_MeasureMistakes& measure)
{
    return 2.0 * measure.mWrong + measure.mEarly + measure.mWaitingMs / 1000.0;
}

std::vector<BG_MeasureCost> BG_CostliestMeasures(const BG_MeasurePlay& play)
{
    std::vector<BG_MeasureCost> costs;
    for (const BG_MeasureMistakes& measure : play.mMeasures) {
        const double cost = BG_CostOf(measure);
        if (cost >= kTroubleCost) {
            costs.push_back({measure.mMeasure, cost});
        }
    }
    SortByCost(costs);
    return costs;
}

std::vector<BG_MeasureCost> BG_TroubleMeasures(const std::vector<BG_MeasurePlay>& plays, const std::string& book,
                                               const std::string& title)
{
    RecentCosts costs;
    for (auto play = plays.rbegin(); play != plays.rend(); ++play) {
        if (play->mBook == book && play->mTitle == title) {
            costs.Add(*play);
        }
    }
    return costs.Trouble();
}

std::map<std::pair<std::string, std::string>, std::vector<BG_MeasureCost>> BG_AllTroubleMeasures(
    const std::vector<BG_MeasurePlay>& plays)
{
    std::map<std::pair<std::string, std::string>, RecentCosts> songs;
    for (auto play = plays.rbegin(); play != plays.rend(); ++play) {
        songs[{play->mBook, play->mTitle}].Add(*play);
    }
    std::map<std::pair<std::string, std::string>, std::vector<BG_MeasureCost>> trouble;
    for (const auto& [song, costs] : songs) {
        std::vector<BG_MeasureCost> measures = costs.Trouble();
        if (!measures.empty()) {
            trouble.emplace(song, std::move(measures));
        }
    }
    return trouble;
}

bool BG_HasPlays(const std::vector<BG_MeasurePlay>& plays, const std::string& book, const std::string& title)
{
    return std::any_of(plays.begin(), plays.end(),
                       [&](const BG_MeasurePlay& play) { return play.mBook == book && play.mTitle == title; });
}

std::string BG_TroubleText(const std::vector<BG_MeasureCost>& measures, std::size_t count)
{
    const std::size_t shown = std::min(count, measures.size());
    if (shown == 0) {
        return {};
    }
    std::string text = shown == 1 ? "trouble: bar " : "trouble: bars ";
    for (std::size_t i = 0; i < shown; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(measures[i].mMeasure);
    }
    return text;
}

namespace {

std::string Counted(u32 count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "2 wrong keys, 1.5 s waiting": what a measure cost, waiting under half a
// second left out.
std::string Causes(const BG_MeasureMistakes& measure)
{
    std::vector<std::string> causes;
    if (measure.mWrong != 0) {
        causes.push_back(Counted(measure.mWrong, "wrong key", "wrong keys"));
    }
    if (measure.mEarly != 0) {
        causes.push_back(Counted(measure.mEarly, "early release", "early releases"));
    }
    if (measure.mWaitingMs >= 500) {
        char waiting[32];
        std::snprintf(waiting, sizeof waiting, "%.1f s waiting", measure.mWaitingMs / 1000.0);
        causes.emplace_back(waiting);
    }
    std::string text;
    for (const std::string& cause : causes) {
        text += (text.empty() ? "" : ", ") + cause;
    }
    return text;
}

}  // namespace

std::string BG_CostliestText(const BG_MeasurePlay& play)
{
    const std::vector<BG_MeasureCost> costliest = BG_CostliestMeasures(play);
    if (costliest.empty()) {
        return "No trouble in any bar";
    }
    const std::size_t shown = std::min<std::size_t>(costliest.size(), 2);
    std::string text = shown == 1 ? "Costliest bar: " : "Costliest bars: ";
    for (std::size_t i = 0; i < shown; ++i) {
        const auto measure = std::find_if(play.mMeasures.begin(), play.mMeasures.end(),
                                          [&](const auto& m) { return m.mMeasure == costliest[i].mMeasure; });
        text += (i == 0 ? "" : ", ") + std::to_string(costliest[i].mMeasure) + " (" + Causes(*measure) + ")";
    }
    return text;
}
