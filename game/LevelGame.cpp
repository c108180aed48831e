#include "game/LevelGame.h"

#include "base/Error.h"
#include "game/GameHost.h"

namespace {

u32 CheckedLevelNumber(u32 levelNumber)
{
    if (levelNumber == 0) {
        throw BG_Error("BG_LevelGame::BG_LevelGame: 0 game levels");
    }
    return levelNumber;
}

}  // namespace

BG_LevelGame::BG_LevelGame(BG_GameHost& host, u32 levelNumber)
    : BG_ScreenGame(host), mLevelNumber(CheckedLevelNumber(levelNumber))
{
    try {
        mLevelPoints.assign(mLevelNumber, 1);
    } catch (const std::bad_alloc&) {
        throw BG_Error("BG_LevelGame::BG_LevelGame: error creat mLevelPoints array");
    }
}

void BG_LevelGame::StartGame()
{
    SetLevel(mStartLevel);
}

u32 BG_LevelGame::NextLevel()
{
    if (mLevel + 1 >= mLevelNumber) {
        SetLevel(mLevel);
        return 0;
    }
    SetLevel(mLevel + 1);
    return 1;
}

u32 BG_LevelGame::PreviousLevel()
{
    if (mLevel == 0) {
        SetLevel(0);
        return 0;
    }
    SetLevel(mLevel - 1);
    return 1;
}

void BG_LevelGame::ApplyLevelDefinition(u32 /*level*/)
{
    throw BG_Error("No level definition");
}

u32 BG_LevelGame::LevelPoints(u32 level) const
{
    if (level >= mLevelNumber) {
        throw BG_Error("BG_LevelGame::LevelPoints:Level is more than maximum allowed");
    }
    return mLevelPoints[level];
}

void BG_LevelGame::SetLevel(u32 level)
{
    if (level >= mLevelNumber) {
        throw BG_Error("BG_LevelGame::SetLevel: \nLevel is more than maximum allowed");
    }
    mLevel = level;
    ResetLevelDefinition();
    ApplyLevelDefinition(mLevel);
    InitObjects();
    ResizeObjects(mHost.DrawableWidth(), mHost.DrawableHeight());
    mClock.Reset();
}
