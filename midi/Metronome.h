// Strikes one woodblock note on channel 3 at every beat while it runs.
#pragma once

#include "time/TimeObject.h"

class BG_Metronome : public BG_TimeRunObject {
public:
    explicit BG_Metronome(u32 beatInterval);
    ~BG_Metronome() override;

    void Start() override;
    u32 Update() override;
    // Selects the woodblock on the metronome's channel again: the output may
    // have been closed when the metronome was built.
    void SelectInstrument();
    // One tick now, the one before it stopped; an accented tick (the first
    // beat of a measure) is struck higher and louder.
    void Strike(u32 accent);

    u32 mBeatInterval;
    u32 mBeats = 0;
    u32 mNote = 60;
    u32 mAccentNote = 67;
    u32 mVelocity = 64;
    u32 mAccentVelocity = 100;

    static constexpr u32 kChannel = 3;
    static constexpr u32 kProgram = 115;  // woodblock

private:
    // The note the last tick sounds; before the first tick, mNote.
    u32 StruckNote() const { return mStruckNote == kNone ? mNote : mStruckNote; }
    static constexpr u32 kNone = 0xFFFFFFFF;
    u32 mStruckNote = kNone;
};
