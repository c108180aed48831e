// A stretch of time written as note values. Notes take the longest value
// that fits, tied to the next; rests show the beat: plain (undotted)
// values, each starting on a multiple of itself.
#pragma once

#include <utility>
#include <vector>

#include "base/Types.h"

// The values (location, duration in units) that fill `length` units from
// `location`; a rest's values are aligned from `origin` (the start of its
// measure, or of its triplet bracket).
std::vector<std::pair<u32, u32>> BG_NoteValues(u32 location, u32 length, bool rest, u32 origin);
