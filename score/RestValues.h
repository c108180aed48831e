// Silences as rests of the lengths a rest can have: the plain and dotted
// values from a sixty-fourth (1 unit) to a dotted whole (96). A silence of
// any other length is written as several rests one after the other.
#pragma once

#include <utility>
#include <vector>

#include "base/Types.h"

// The lengths a chord or a rest can have.
bool BG_IsNoteValue(u32 units);

// The rests (location, duration) that fill `length` units from `location`:
// plain values, each starting on a multiple of itself counted from `origin`
// (the start of its measure, or of its triplet), so they show the beat.
std::vector<std::pair<u32, u32>> BG_RestValues(u32 location, u32 length, u32 origin);

// The rests of a silent measure of `measure` units from `start`: one rest
// when the measure has a rest of its length (4/4, 3/4, 6/8, 12/8), dotted
// rests of whole beats in a meter of dotted beats (9/8: a dotted half and
// a dotted quarter), else plain rests showing the beat (5/4: a whole rest
// and a quarter).
std::vector<std::pair<u32, u32>> BG_MeasureRestValues(u32 start, u32 measure, u32 beat);

// The rests of a silence that may run over bar lines (measures of `measure`
// units from 0): cut at the bar lines, each whole measure as above, each
// part of one in plain rests from its measure's start.
std::vector<std::pair<u32, u32>> BG_SilenceRestValues(u32 location, u32 length, u32 measure, u32 beat);
