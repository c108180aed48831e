// Levels of a game: numbered from 0, each with the points needed to pass it.
// Applying a level re-initialises and re-lays-out the concrete game.
#pragma once

#include <vector>

#include "game/ScreenGame.h"

class BG_LevelGame : public BG_ScreenGame {
public:
    // A game of 0 levels is refused.
    BG_LevelGame(BG_GameHost& host, u32 levelNumber);

    // Starts at mStartLevel.
    void StartGame() override;

    // The hooks added here, in slot order.
    virtual u32 Points() { return 0; }
    // At the last (first) level the level is applied again and 0 answered.
    virtual u32 NextLevel();
    virtual u32 PreviousLevel();
    virtual void ResetLevelDefinition() {}
    virtual void ApplyLevelDefinition(u32 level);

    u32 LevelPoints(u32 level) const;
    // Applies the level, rebuilds the objects for the drawable's size and resets
    // the frame clock so that the rebuilding time is not handed to a frame.
    void SetLevel(u32 level);

    u32 mLevel = 0;
    u32 mLevelNumber;
    u32 mStartLevel = 0;
    std::vector<u32> mLevelPoints;
    u32 mTargetPoints = 0;
};
