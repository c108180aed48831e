// The lengths the score's pictures have a form for: rests, and the flags and
// beams of short notes. What a song file holds beyond them is not drawn.
#pragma once

#include "base/Types.h"
#include "score/RestValues.h"

// A rest picture for every note value.
inline bool BG_IsDrawnRestDuration(u32 duration) { return BG_IsNoteValue(duration); }

// The durations a flag or a beam can be drawn for.
inline bool BG_IsStrokeDuration(u32 duration)
{
    switch (duration) {
    case 1: case 2: case 3: case 4: case 6: case 8: case 12:
        return true;
    default:
        return false;
    }
}
