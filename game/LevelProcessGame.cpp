#include "game/LevelProcessGame.h"

#include "platform/KeyCodes.h"

BG_LevelProcessGame::BG_LevelProcessGame(BG_GameHost& host, u32 levelNumber)
    : BG_LevelGame(host, levelNumber)
{
}

void BG_LevelProcessGame::StartGame()
{
    StartLevelProcess();
}

void BG_LevelProcessGame::StartLevelProcess()
{
    SetLevel(mStartLevel);
    mTargetPoints = LevelPoints(mLevel);
    mStageLevel = mLevel;
    StartStage(1);
}

void BG_LevelProcessGame::ShowHelp()
{
    StartStage(kHelpStage);
}

void BG_LevelProcessGame::DrawHelp()
{
    if (HelpShown() != 0) {
        mHelp.Draw();
    }
}

void BG_LevelProcessGame::StartStage(u32 stage)
{
    switch (stage) {
    case 0: StartStage0Hook(); break;
    case 1: StartStage1Hook(); break;
    case 2: StartStage2Hook(); break;
    case 3: StartStage3Hook(); break;
    case 4: StartStage4Hook(); break;
    case 5: StartStage5Hook(); break;
    case 6: StartStage6Hook(); break;
    case 7: StartStage7Hook(); break;
    default: return;
    }
    mStageDone[stage] = 0;
}

void BG_LevelProcessGame::StartStage7Hook()
{
    // Only a press after the help opened closes it; a key held from before
    // makes no press until it is pressed again.
    ForgetKeyPresses();
}

u32 BG_LevelProcessGame::RunHelpStage(u32 elapsedMs)
{
    if (KeyPressedOnce(BG_VK::Return) != 0) {
        return 0;
    }
    if (KeyPressedOnce(BG_VK::Escape) != 0) {
        return 0;
    }
    return HelpStageContinue(elapsedMs);
}

u32 BG_LevelProcessGame::RunStage1(u32 /*elapsedMs*/)
{
    if (Points() >= mTargetPoints) {
        if (mStageLevel + 1 < mLevelNumber) {
            ++mStageLevel;
            mTargetPoints += LevelPoints(mStageLevel);
            OnLevelPointsReached();
        } else {
            OnLevelPointsReached();
            return 0;
        }
    }
    return StageFinished() != 1 ? 1 : 0;
}

void BG_LevelProcessGame::EndStage1()
{
    if (mStageLevel + 1 == mLevelNumber && Points() >= mTargetPoints) {
        StartStage(0);
    } else {
        SetLevel(mStageLevel);
        StartStage(2);
    }
}

u32 BG_LevelProcessGame::RunStage(u32 stage, u32 elapsedMs)
{
    switch (stage) {
    case 0: return RunStage0(elapsedMs);
    case 1: return RunStage1(elapsedMs);
    case 2: return RunStage2(elapsedMs);
    case 3: return RunStage3(elapsedMs);
    case 4: return RunStage4(elapsedMs);
    case 5: return RunStage5(elapsedMs);
    case 6: return RunPauseStage(elapsedMs);
    default: return RunHelpStage(elapsedMs);
    }
}

void BG_LevelProcessGame::EndStage(u32 stage)
{
    switch (stage) {
    case 1: EndStage1(); break;
    case 2: EndStage2(); break;
    case 3: EndStage3(); break;
    case 4: EndStage4(); break;
    case 5: EndStage5(); break;
    case 6: EndStage6(); break;
    case 7: EndStage7(); break;
    default: break;
    }
}

u32 BG_LevelProcessGame::Update(u32 elapsedMs)
{
    PreUpdate(elapsedMs);
    // The help first, then stages 0 to 6.
    static constexpr std::array<u32, kStageCount> kOrder{kHelpStage, 0, 1, 2, 3, 4, 5, kPauseStage};
    for (u32 stage : kOrder) {
        if (mStageDone[stage] != 0) {
            continue;
        }
        if (RunStage(stage, elapsedMs) == 0) {
            mStageDone[stage] = 1;
            if (stage == 0) {
                EndStage0();
                return 0;
            }
            EndStage(stage);
        }
        return 1;
    }
    return MainStage(elapsedMs) != 0 ? 1 : 0;
}
