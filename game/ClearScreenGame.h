// The smallest concrete game: every frame clears to the background colour.
// It lets start-up, loop and shut-down run for real until the piano game
// takes its place.
#pragma once

#include "game/ScreenGame.h"

class BG_ClearScreenGame : public BG_ScreenGame {
public:
    using BG_ScreenGame::BG_ScreenGame;

    u32 Update(u32 /*elapsedMs*/) override { return 1; }
    void Draw() override;
};
