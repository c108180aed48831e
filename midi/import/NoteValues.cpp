#include "midi/import/NoteValues.h"

#include <algorithm>
#include <iterator>

#include "midi/import/NoteList.h"

std::vector<std::pair<u32, u32>> BG_NoteValues(u32 location, u32 length, bool rest, u32 origin)
{
    std::vector<std::pair<u32, u32>> values;
    for (u32 remaining = length; remaining > 0;) {
        // A value of 1 always fits, so one is found.
        const u32 value = *std::find_if(std::begin(kNoteValues), std::end(kNoteValues), [&](u32 v) {
            return v <= remaining && (!rest || v == 1 || ((v & (v - 1)) == 0 && (location - origin) % v == 0));
        });
        values.push_back({location, value});
        location += value;
        remaining -= value;
    }
    return values;
}
