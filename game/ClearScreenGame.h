// The smallest concrete game: every frame clears to the background colour.
// It lets start-up, loop and shut-down run for real until the piano game
// takes its place, and it already plays: while it is active the selected
// MIDI output and input are open, and the learner's keys reach the keyboard
// model, which echoes them to the output.
#pragma once

#include "game/ScreenGame.h"

class BG_ClearScreenGame : public BG_ScreenGame {
public:
    using BG_ScreenGame::BG_ScreenGame;

    u32 Update(u32 /*elapsedMs*/) override { return 1; }
    void Draw() override;
    // Opens the devices, then silences every echoed key and sets both
    // instruments on the output.
    void Activate() override;
    // Releases the keys while the output is still open, then closes both.
    void Deactivate() override;
    void NoteOn(u32 note, u32 velocity) override;
    void NoteOff(u32 note) override;
};
