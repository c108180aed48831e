// A pitch with its spelling, and the diatonic line it is written on.
#pragma once

#include "base/Types.h"

class BG_Note {
public:
    // A pitch above 127 is refused.
    void SetNote(u32 pitch, u32 flat);

    // 7 lines per octave, C = 0; a black key takes the step of the white key
    // below it when spelled sharp and above it when spelled flat.
    // Inline: the score asks for lines many times per note.
    static u32 LineOf(u32 pitch, u32 flat)
    {
        constexpr u8 kSharpSteps[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
        constexpr u8 kFlatSteps[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
        const u32 pitchClass = pitch % 12;
        return 7 * (pitch / 12) + (flat == 1 ? kFlatSteps[pitchClass] : kSharpSteps[pitchClass]);
    }
    static bool IsBlackKey(u32 pitch)
    {
        constexpr bool kBlackKeys[12] = {false, true, false, true, false, false,
                                         true, false, true, false, true, false};
        return kBlackKeys[pitch % 12];
    }

    u32 mNote = 0;
    u32 mFlat = 0;
};
