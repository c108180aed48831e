// A pitch with its spelling, and the diatonic line it is written on.
#pragma once

#include "app/Types.h"

class BG_Note {
public:
    // A pitch above 127 is refused.
    void SetNote(u32 pitch, u32 flat);

    // 7 lines per octave, C = 0; a black key takes the step of the white key
    // below it when spelled sharp and above it when spelled flat.
    static u32 LineOf(u32 pitch, u32 flat);
    static bool IsBlackKey(u32 pitch);

    u32 mNote = 0;
    u32 mFlat = 0;
};
