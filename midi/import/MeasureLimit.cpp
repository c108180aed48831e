#include "midi/import/MeasureLimit.h"

#include <algorithm>

BG_MeasureLimit BG_LimitMeasures(BG_NoteList& list, u32 measures)
{
    const i64 measure = list.mMeter.mMeasure;
    const i64 limit = i64(measures) * measure;
    BG_MeasureLimit result;
    i64 end = 0;
    for (BG_ImportNote& note : list.mNotes) {
        if (note.mQStart >= limit) {
            note.mDropped = true;
            ++result.mDropped;
            continue;
        }
        if (note.mQEnd > limit) {
            note.mQEnd = limit;
            ++result.mCut;
        }
        end = std::max(end, note.mQEnd);
    }
    list.mEnd = std::max<i64>(measure, (end + measure - 1) / measure * measure);
    return result;
}
