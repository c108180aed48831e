#include <gtest/gtest.h>

#include "base/Error.h"
#include "app/GLWindow.h"
#include "app/Shell.h"
#include "app/FakeQueue.h"
#include "game/FakeGame.h"
#include "platform/KeyCodes.h"

namespace {

// Counts the frames and ends the loop after a given number.
class BG_CountingGame : public BG_FakeGame {
public:
    using BG_FakeGame::BG_FakeGame;
    u32 Update(u32 elapsedMs) override
    {
        BG_FakeGame::Update(elapsedMs);
        return mUpdates < mFramesToRun ? 1 : 0;
    }
    int mFramesToRun = 1000;
};

class ShellLoop : public ::testing::Test {
protected:
    void TearDown() override { gCurrentGame.store(nullptr); }
    void Post(BG_MessageType type, u32 wParam = 0) { mQueue.mMessages.push_back({type, wParam, 0, 0}); }

    BG_GLWindow mWindow;
    BG_FakeQueue mQueue;
    BG_Shell mShell{mWindow, mQueue};
    BG_FakeGameHost mHost;
    BG_CountingGame mGame{mHost};
};

TEST_F(ShellLoop, OneMessagePerFrameAndTheQuitCodeIsTheExitCode)
{
    gCurrentGame.store(&mGame);
    Post(BG_MessageType::KeyDown, 0x41);
    Post(BG_MessageType::KeyDown, 0x42);
    Post(BG_MessageType::KeyDown, 0x43);
    Post(BG_MessageType::Quit, 7);
    EXPECT_EQ(mShell.RunLoop(), 7u);
    // Three frames for three messages; the quit message ends the loop before a fourth.
    EXPECT_EQ(mGame.mUpdates, 3);
    EXPECT_EQ(mQueue.mTakes, 4);
}

TEST_F(ShellLoop, AnEmptyQueueStillRendersAFrame)
{
    gCurrentGame.store(&mGame);
    mGame.mFramesToRun = 5;
    EXPECT_EQ(mShell.RunLoop(), 0u);  // the frame that answers 0 gives exit code 0
    EXPECT_EQ(mGame.mUpdates, 5);
}

TEST_F(ShellLoop, ClosingTheWindowQuitsWithCodeZero)
{
    gCurrentGame.store(&mGame);
    Post(BG_MessageType::Close);
    EXPECT_EQ(mShell.RunLoop(), 0u);
    EXPECT_EQ(mGame.mUpdates, 1);  // the quit message comes one pass later
}

TEST_F(ShellLoop, FocusResumesTheGameOneMessageLater)
{
    gCurrentGame.store(&mGame);
    Post(BG_MessageType::ActivateApp, 0);
    BG_WindowMessage message;
    mShell.PumpMessage(message);
    EXPECT_EQ(mGame.mActive, 0u);  // pausing is immediate

    Post(BG_MessageType::ActivateApp, 1);
    Post(BG_MessageType::Activate, 1);
    mShell.PumpMessage(message);
    EXPECT_EQ(mGame.mActive, 0u);
    mShell.PumpMessage(message);   // the activation message is handled first
    EXPECT_EQ(mGame.mActive, 0u);
    mShell.PumpMessage(message);   // then the posted resume message
    EXPECT_EQ(mGame.mActive, 1u);
    std::vector<std::string> expected = {"Deactivate", "Activate"};
    EXPECT_EQ(mGame.mCalls, expected);
}

// Hidden or minimised, the game runs on (the song plays on, keys are
// judged) but draws and swaps nothing until the window is back.
TEST_F(ShellLoop, AHiddenWindowRunsTheGameAndDrawsNothingTillItIsShown)
{
    gCurrentGame.store(&mGame);
    mGame.mFramesToRun = 12;
    Post(BG_MessageType::Show, 0);
    Post(BG_MessageType::KeyDown, 0x41);
    for (int i = 0; i < 4; ++i) Post(BG_MessageType::Other);
    Post(BG_MessageType::Show, 1);
    EXPECT_EQ(mShell.RunLoop(), 0u);
    EXPECT_EQ(mGame.mUpdates, 12);
    // Six frames hidden; the twelfth ends the loop before it draws.
    EXPECT_EQ(mGame.mDraws, 12 - 6 - 1) << "the frames while hidden draw nothing";
    EXPECT_EQ(mHost.mSwaps, 12 - 6 - 1);
    EXPECT_EQ(mGame.mCalls, std::vector<std::string>{"KeyDown 65"}) << "keys still reach the game";
}

TEST_F(ShellLoop, SizeMessageBeforeTheGameExistsOnlyUpdatesTheWindow)
{
    Post(BG_MessageType::Size);
    mQueue.mMessages.back().mWidth = 1000;
    mQueue.mMessages.back().mHeight = 500;
    BG_WindowMessage message;
    EXPECT_EQ(mShell.PumpMessage(message), 1u);
    EXPECT_EQ(mWindow.mWidth, 1000u);
    EXPECT_EQ(mWindow.mHeight, 500u);
    EXPECT_TRUE(mGame.mCalls.empty());

    gCurrentGame.store(&mGame);
    Post(BG_MessageType::Size);
    mQueue.mMessages.back().mWidth = 640;
    mQueue.mMessages.back().mHeight = 480;
    mShell.PumpMessage(message);
    EXPECT_EQ(mGame.mCalls, std::vector<std::string>{"ResizeObjects 640x480"});
}

TEST_F(ShellLoop, KeyMessagesReachTheGameAndOtherMessagesAreLeftAlone)
{
    gCurrentGame.store(&mGame);
    Post(BG_MessageType::Other);
    Post(BG_MessageType::KeyDown, BG_VK::Control);
    Post(BG_MessageType::KeyDown, 0x58);  // X: the frame after this one ends the loop
    EXPECT_EQ(mShell.RunLoop(), 0u);
    EXPECT_EQ(mGame.mUpdates, 2);
    EXPECT_EQ(mGame.mCalls, (std::vector<std::string>{"KeyDown 17", "KeyDown 88"}));
}

TEST_F(ShellLoop, NoGameToRun)
{
    try {
        mShell.RunLoop();
        FAIL() << "the loop ran without a game";
    } catch (const BG_Error& error) {
        EXPECT_EQ(error, "No game to run");
    }
}

}  // namespace
