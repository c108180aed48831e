// The per-frame Update as a small staged process: at most one of eight
// stages runs at a time (help first, then stage 0, 1 ... 5, then the pause),
// each until its run answers 0; with no stage pending the main stage runs.
// While a stage runs the main stage does not, so the help screen freezes
// the game.
#pragma once

#include <array>

#include "game/LevelGame.h"
#include "time/TimeProcess.h"

class BG_LevelProcessGame : public BG_LevelGame {
public:
    static constexpr u32 kStageCount = 8;
    static constexpr u32 kPauseStage = 6;
    static constexpr u32 kHelpStage = 7;

    BG_LevelProcessGame(BG_GameHost& host, u32 levelNumber);

    void StartGame() override;
    u32 Update(u32 elapsedMs) override;
    void DrawHelp() override;
    void ShowHelp() override;

    // The hooks added here, in slot order.
    virtual u32 MainStage(u32 /*elapsedMs*/) { return 0; }
    virtual void PreUpdate(u32 /*elapsedMs*/) {}
    virtual u32 RunStage0(u32 /*elapsedMs*/) { return 0; }
    virtual u32 RunStage2(u32 /*elapsedMs*/) { return 0; }
    virtual u32 RunStage3(u32 /*elapsedMs*/) { return 0; }
    virtual u32 RunStage4(u32 /*elapsedMs*/) { return 0; }
    virtual u32 RunStage5(u32 /*elapsedMs*/) { return 0; }
    virtual u32 RunPauseStage(u32 elapsedMs) { return mProcess.RunInterval(elapsedMs); }
    // 0 once Enter or Esc is pressed while the help is shown.
    virtual u32 RunHelpStage(u32 elapsedMs);
    // Stage 0 ending ends the program; its end hook runs first.
    virtual void EndStage0() {}
    virtual void EndStage2() {}
    virtual void EndStage3() {}
    virtual void EndStage4() {}
    virtual void EndStage5() {}
    virtual void EndStage6() {}
    virtual void EndStage7() {}
    virtual void StartStage0Hook() {}
    virtual void StartStage2Hook() {}
    virtual void StartStage3Hook() {}
    virtual void StartStage4Hook() {}
    virtual void StartStage5Hook() {}
    virtual void StartStage6Hook() { mProcess.Start(); }
    // Forgets the presses made before the help was shown.
    virtual void StartStage7Hook();
    virtual void StartLevelProcess();
    virtual void StartStage1Hook() { Stage1StartBody(); }
    virtual u32 RunStage1(u32 elapsedMs);
    virtual void EndStage1();
    virtual void Stage1StartBody() {}
    virtual u32 StageFinished() { return 1; }
    virtual void OnLevelPointsReached() {}
    virtual u32 HelpStageContinue(u32 /*elapsedMs*/) { return 1; }

    // Each calls its start hook, then marks the stage as running.
    void StartStage(u32 stage);
    u32 StageRunning(u32 stage) const { return stage < kStageCount && mStageDone[stage] == 0 ? 1 : 0; }
    u32 HelpShown() const { return StageRunning(kHelpStage); }

    BG_TimeProcess mProcess{300};
    std::array<u32, kStageCount> mStageDone{1, 1, 1, 1, 1, 1, 1, 1};
    u32 mStageLevel = 0;

private:
    u32 RunStage(u32 stage, u32 elapsedMs);
    void EndStage(u32 stage);
};
