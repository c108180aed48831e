#include "midi/import/NoteValues.h"

#include <algorithm>
#include <iterator>

#include "midi/import/NoteList.h"
#include "score/RestValues.h"

std::vector<std::pair<u32, u32>> BG_NoteValues(u32 location, u32 length, bool rest, u32 origin)
{
    if (rest) return BG_RestValues(location, length, origin);
    std::vector<std::pair<u32, u32>> values;
    for (u32 remaining = length; remaining > 0;) {
        // A value of 1 always fits, so one is found.
        const u32 value =
            *std::find_if(std::begin(kNoteValues), std::end(kNoteValues), [&](u32 v) { return v <= remaining; });
        values.push_back({location, value});
        location += value;
        remaining -= value;
    }
    return values;
}
