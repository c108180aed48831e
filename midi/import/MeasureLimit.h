// A score holds a fixed number of measures: notes that start after them
// are dropped, notes that run past their end are cut there.
#pragma once

#include "midi/import/NoteList.h"

struct BG_MeasureLimit {
    u32 mDropped = 0;  // notes that started after the last measure
    u32 mCut = 0;      // notes that ran past its end
};

// Applies the limit to the quantised notes and sets the list's end: the
// end of the measure of the last note's end, at least one measure.
BG_MeasureLimit BG_LimitMeasures(BG_NoteList& list, u32 measures);
