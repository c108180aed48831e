// Which measures cost the learner most: in one play, and in a song's recent
// plays, from the record of measures (play/MeasureLog.h).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "play/MeasureLog.h"

struct BG_MeasureCost {
    u32 mMeasure = 1;
    double mCost = 0.0;

    bool operator==(const BG_MeasureCost&) const = default;
};

// A wrong key costs 2, a key let go too early 1, each second the score
// waited for the learner 1.
double BG_CostOf(const BG_MeasureMistakes& measure);

// A measure is trouble when it cost at least this much (a wrong key, a key
// let go too early, a second of waiting): a few frames of waiting here and
// there in a clean play are none.
constexpr double kTroubleCost = 1.0;
// How many of each measure's latest plays tell its trouble: a measure
// practised clean again stops being trouble.
constexpr std::size_t kRecentPlays = 5;

// The measures of one play that are trouble, costliest first (of equal
// ones the earlier first).
std::vector<BG_MeasureCost> BG_CostliestMeasures(const BG_MeasurePlay& play);
// The trouble of one song (book and title): each measure's mean cost over
// its latest kRecentPlays plays, those that are trouble, costliest first.
std::vector<BG_MeasureCost> BG_TroubleMeasures(const std::vector<BG_MeasurePlay>& plays, const std::string& book,
                                               const std::string& title);
// The same for every song with trouble, in one pass over the record.
std::map<std::pair<std::string, std::string>, std::vector<BG_MeasureCost>> BG_AllTroubleMeasures(
    const std::vector<BG_MeasurePlay>& plays);
// Whether the record holds any play of the song.
bool BG_HasPlays(const std::vector<BG_MeasurePlay>& plays, const std::string& book, const std::string& title);
// "trouble: bars 5, 12" for the first count measures; empty for none.
std::string BG_TroubleText(const std::vector<BG_MeasureCost>& measures, std::size_t count);
// The two measures of a play that cost most, each with what it cost:
// "Costliest bars: 5 (2 wrong keys), 12 (1.5 s waiting)"; "No trouble in
// any bar" when none is trouble.
std::string BG_CostliestText(const BG_MeasurePlay& play);
