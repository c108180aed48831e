// Strikes one woodblock note on channel 3 at every beat while it runs.
#pragma once

#include "time/TimeObject.h"

class BG_Metronome : public BG_TimeRunObject {
public:
    explicit BG_Metronome(u32 beatInterval);
    ~BG_Metronome() override;

    void Start() override;
    u32 Update() override;

    u32 mBeatInterval;
    u32 mBeats = 0;
    u32 mNote = 60;

    static constexpr u32 kChannel = 3;
    static constexpr u32 kProgram = 115;  // woodblock
};
