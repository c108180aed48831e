// The program's own pseudo-random numbers: a 32-bit linear congruential
// generator whose output is bits 16 to 30 of its state (0 to 32767), so that
// a given seed gives the same sequence on every machine.
#pragma once

#include "base/Types.h"

class BG_PseudoRandom {
public:
    static constexpr u32 kMax = 32767;

    // Seeded from the current time in seconds.
    BG_PseudoRandom();
    explicit BG_PseudoRandom(u32 seed) : mState(seed) {}

    void Seed(u32 seed) { mState = seed; }
    // 0 to kMax.
    u32 Next()
    {
        mState = mState * 1103515245u + 12345u;
        return (mState >> 16) & kMax;
    }
    // Next() / kMax: 0.0 to 1.0, both included.
    float NextUnit() { return static_cast<float>(Next()) / static_cast<float>(kMax); }

    u32 mState;
};

// The generator the random choices and the bursts draw from unless they are
// given one of their own; used on the frame-loop thread only.
extern BG_PseudoRandom gPseudoRandom;
