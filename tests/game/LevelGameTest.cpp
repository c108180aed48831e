// Levels and the level process over a game that records its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Error.h"
#include "game/FakeGame.h"
#include "game/LevelProcessGame.h"
#include "platform/KeyCodes.h"

namespace {

class RecordingLevels : public BG_LevelProcessGame {
public:
    explicit RecordingLevels(BG_FakeGameHost& host, u32 levels = 3) : BG_LevelProcessGame(host, levels) {}

    void LoadResources() override {}
    void InitObjects() override { mCalls.push_back("InitObjects"); }
    void ResizeObjects(u32, u32) override { mCalls.push_back("ResizeObjects"); }
    void ResetLevelDefinition() override { mCalls.push_back("Reset"); }
    void ApplyLevelDefinition(u32 level) override { mCalls.push_back("Apply " + std::to_string(level)); }
    void Draw() override {}
    u32 MainStage(u32) override
    {
        ++mMainRuns;
        return 1;
    }
    void PreUpdate(u32) override { ++mPreUpdates; }
    u32 RunStage3(u32) override
    {
        ++mStage3Runs;
        return 0;
    }
    void EndStage3() override { mCalls.push_back("End 3"); }

    std::vector<std::string> mCalls;
    int mMainRuns = 0;
    int mPreUpdates = 0;
    int mStage3Runs = 0;
};

class LevelGame : public ::testing::Test {
protected:
    BG_FakeGameHost mHost;
    RecordingLevels mGame{mHost};
};

TEST_F(LevelGame, SetLevelAppliesTheLevelAndLaysTheObjectsOutAndRefusesALevelTooHigh)
{
    mGame.SetLevel(2);
    EXPECT_EQ(mGame.mLevel, 2u);
    EXPECT_EQ(mGame.mCalls, (std::vector<std::string>{"Reset", "Apply 2", "InitObjects", "ResizeObjects"}));
    mGame.mCalls.clear();
    try {
        mGame.SetLevel(3);
        ADD_FAILURE() << "no error";
    } catch (const BG_Error& error) {
        EXPECT_EQ(error, "BG_LevelGame::SetLevel: \nLevel is more than maximum allowed");
    }
    EXPECT_EQ(mGame.mLevel, 2u);
    EXPECT_TRUE(mGame.mCalls.empty());
    EXPECT_THROW(RecordingLevels(mHost, 0), BG_Error);
}

TEST_F(LevelGame, NextAndPreviousLevelApplyTheEndLevelsAgainAndAnswerZeroThere)
{
    mGame.SetLevel(1);
    EXPECT_EQ(mGame.NextLevel(), 1u);
    EXPECT_EQ(mGame.mLevel, 2u);
    mGame.mCalls.clear();
    EXPECT_EQ(mGame.NextLevel(), 0u);
    EXPECT_EQ(mGame.mLevel, 2u);
    EXPECT_EQ(mGame.mCalls.size(), 4u) << "applied again";
    mGame.SetLevel(0);
    EXPECT_EQ(mGame.PreviousLevel(), 0u);
    EXPECT_EQ(mGame.mLevel, 0u);
}

TEST_F(LevelGame, AStageEndingInItsFirstRunLastsOneFrameAndTheMainStageWaitsMeanwhile)
{
    mGame.StartStage(3);
    EXPECT_EQ(mGame.Update(16), 1u);
    EXPECT_EQ(mGame.mStage3Runs, 1);
    EXPECT_EQ(mGame.mMainRuns, 0);
    EXPECT_EQ(mGame.mCalls.back(), "End 3");
    mGame.Update(16);
    EXPECT_EQ(mGame.mMainRuns, 1);
    EXPECT_EQ(mGame.mPreUpdates, 2) << "PreUpdate runs in every frame";
}

TEST_F(LevelGame, TheHelpStageFreezesTheGameUntilAFreshEnterOrEsc)
{
    mGame.KeyDown(BG_VK::Return);  // held from before the help
    mGame.Frame();
    const int mainRuns = mGame.mMainRuns;
    mGame.ShowHelp();
    mGame.KeyDown(BG_VK::Return);  // its repeat
    mGame.Frame();
    mGame.Frame();
    EXPECT_EQ(mGame.HelpShown(), 1u) << "Enter held from before";
    EXPECT_EQ(mGame.mMainRuns, mainRuns);
    mGame.KeyUp(BG_VK::Return);
    mGame.Frame();
    BG_TapKeys(mGame, {BG_VK::Escape});
    mGame.Frame();
    EXPECT_EQ(mGame.HelpShown(), 0u);
    mGame.Frame();
    EXPECT_EQ(mGame.mMainRuns, mainRuns + 1);
}

TEST_F(LevelGame, APressBeforeTheHelpInTheSameFrameDoesNotCloseIt)
{
    // Enter, then F1, inside one frame: the help opens and stays.
    BG_TapKeys(mGame, {BG_VK::Return, BG_VK::F1});
    mGame.Frame();
    EXPECT_EQ(mGame.HelpShown(), 1u);
    BG_TapKeys(mGame, {BG_VK::Escape});
    mGame.Frame();
    ASSERT_EQ(mGame.HelpShown(), 0u);
    // F1, then Enter, inside one frame: opened and closed again (the frame
    // ran the help stage, not the main one).
    const int mainRuns = mGame.mMainRuns;
    BG_TapKeys(mGame, {BG_VK::F1, BG_VK::Return});
    mGame.Frame();
    EXPECT_EQ(mGame.HelpShown(), 0u);
    EXPECT_EQ(mGame.mMainRuns, mainRuns);
}

TEST_F(LevelGame, AStageZeroThatEndsEndsTheProgram)
{
    mGame.StartStage(0);
    EXPECT_EQ(mGame.Update(16), 0u);
}

}  // namespace
