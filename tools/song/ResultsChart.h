// The learner's progress as a picture: the accuracy and the speed of each
// play over the plays (one line a song), and for one song a row per measure
// coloured by what it cost in each play, drawn with Cairo into a PNG.
#pragma once

#include <string>
#include <vector>

#include "play/MeasureLog.h"
#include "play/ResultsLog.h"

struct BG_ChartRecord {
    // The plays through, oldest first.
    std::vector<BG_PracticeResult> mResults;
    // For one song: the measures of its plays and loop passes, oldest first.
    std::vector<BG_MeasurePlay> mMeasurePlays;
    // The song's title, or empty for every song played.
    std::string mTitle;
};

// The PNG file's bytes; false (and no bytes) when there is nothing to draw.
// Raises BG_Error when Cairo fails.
bool BG_DrawResultsChart(const BG_ChartRecord& record, std::string& png);
