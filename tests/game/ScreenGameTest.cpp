#include <gtest/gtest.h>

#include "game/FakeGame.h"
#include "platform/KeyCodes.h"

namespace {

constexpr u32 kX = 0x58;
constexpr u32 kI = 0x49;
constexpr u32 kA = 0x41;

class ScreenGameTest : public ::testing::Test {
protected:
    BG_FakeGameHost mHost;
    BG_FakeGame mGame{mHost};
};

TEST_F(ScreenGameTest, InitializeRunsTheHooksInOrderThenResizesToTheWindow)
{
    mHost.mWidth = 800;
    mHost.mHeight = 600;
    mGame.Initialize();
    std::vector<std::string> expected = {"InitGL",      "LoadResources", "LoadGameResources", "StartGame",
                                         "InitObjects", "InitHelp",      "ResizeObjects 800x600"};
    EXPECT_EQ(mGame.mCalls, expected);
}

TEST_F(ScreenGameTest, KeyPressedOnceAnswersOncePerPress)
{
    mGame.mWatchedKeys = {kX};
    mGame.KeyDown(kX);
    mGame.Frame();
    mGame.KeyDown(kX);  // the keyboard's repeat while held
    mGame.Frame();
    EXPECT_EQ(mGame.mPressesSeen, std::vector<u32>{kX}) << "one press, however often it is asked";
    mGame.KeyUp(kX);
    mGame.Frame();
    mGame.KeyDown(kX);
    mGame.Frame();
    EXPECT_EQ(mGame.mPressesSeen, (std::vector<u32>{kX, kX}));
    EXPECT_EQ(mGame.KeyPressedOnce(kX), 0u) << "between frames nothing is being pressed";
}

TEST_F(ScreenGameTest, TwoTapsInsideOneFrameActTwiceAndInTheirOrder)
{
    mGame.mWatchedKeys = {kX};
    mGame.Tap(kX);
    mGame.Tap(kX);
    EXPECT_EQ(mGame.Frame(), 1u);
    EXPECT_EQ(mGame.mPressesSeen, (std::vector<u32>{kX, kX}));
    EXPECT_EQ(mGame.mUpdates, 1) << "both in one frame";

    // The later press wins: A then I leaves Italian names, I then A letters.
    mGame.Tap(kA);
    mGame.Tap(kI);
    mGame.Frame();
    EXPECT_EQ(mGame.mLetterNoteNames, 0u);
    mGame.Tap(kI);
    mGame.Tap(kA);
    mGame.Frame();
    EXPECT_EQ(mGame.mLetterNoteNames, 1u);
}

TEST_F(ScreenGameTest, KeyCodesOutsideTheTableAreIgnored)
{
    mGame.mWatchedKeys = {256, 4096};
    mGame.KeyDown(256);
    mGame.KeyUp(1000);
    mGame.KeyDown(4096);
    EXPECT_EQ(mGame.Frame(), 1u);
    EXPECT_TRUE(mGame.mPressesSeen.empty());
    EXPECT_EQ(mGame.KeyPressedOnce(256), 0u);
}

TEST_F(ScreenGameTest, CtrlAndXTogetherEndTheProgramButNeitherAlone)
{
    mGame.KeyDown(BG_VK::Control);
    EXPECT_EQ(mGame.Frame(), 1u);
    mGame.KeyUp(BG_VK::Control);
    mGame.KeyDown(kX);
    EXPECT_EQ(mGame.Frame(), 1u);
    mGame.KeyDown(BG_VK::Control);
    EXPECT_EQ(mGame.Frame(), 0u);
    EXPECT_EQ(mGame.mUpdates, 2);
}

TEST_F(ScreenGameTest, HeldF1OpensTheHelpOnceUntilReleased)
{
    mGame.KeyDown(BG_VK::F1);
    mGame.Frame();
    mGame.KeyDown(BG_VK::F1);  // repeat
    mGame.Frame();
    EXPECT_EQ(mGame.mHelpShown, 1);
    mGame.KeyUp(BG_VK::F1);
    mGame.Frame();
    mGame.KeyDown(BG_VK::F1);
    mGame.Frame();
    EXPECT_EQ(mGame.mHelpShown, 2);
}

TEST_F(ScreenGameTest, ATapBetweenTwoFramesIsSeenOnce)
{
    mGame.Tap(BG_VK::F1);
    mGame.Frame();
    mGame.Frame();
    EXPECT_EQ(mGame.mHelpShown, 1);
}

TEST_F(ScreenGameTest, NoteNameKeysSwitchTheNames)
{
    mGame.Tap(kA);
    mGame.Frame();
    EXPECT_EQ(mGame.mLetterNoteNames, 1u);
    mGame.Tap(kI);
    mGame.Frame();
    EXPECT_EQ(mGame.mLetterNoteNames, 0u);
}

TEST_F(ScreenGameTest, ActivateForgetsPressesMadeWhileAway)
{
    mGame.SetActive(0);
    for (u32 key : {BG_VK::F1, kA, BG_VK::Escape, BG_VK::Return}) {
        mGame.Tap(key);
    }
    mGame.KeyDown(kX);  // still held when the game comes back
    EXPECT_EQ(mGame.Frame(), 1u);  // inactive: nothing runs
    EXPECT_EQ(mGame.mUpdates, 0);
    mGame.SetActive(1);
    mGame.mWatchedKeys = {kX};
    mGame.Frame();
    EXPECT_EQ(mGame.mHelpShown, 0);
    EXPECT_EQ(mGame.mLetterNoteNames, 0u);
    EXPECT_EQ(mGame.mUpdates, 1);
    mGame.KeyDown(kX);  // its repeat is no press
    mGame.Frame();
    EXPECT_TRUE(mGame.mPressesSeen.empty());
    mGame.KeyUp(kX);
    mGame.KeyDown(kX);
    mGame.Frame();
    EXPECT_EQ(mGame.mPressesSeen, std::vector<u32>{kX}) << "pressed again, it acts";
}

TEST_F(ScreenGameTest, SetActiveCallsTheHooksAndKeepsTheFlag)
{
    mGame.SetActive(0);
    EXPECT_EQ(mGame.mActive, 0u);
    mGame.SetActive(1);
    EXPECT_EQ(mGame.mActive, 1u);
    mGame.SetActive(7);  // any other flag deactivates
    EXPECT_EQ(mGame.mActive, 0u);
    std::vector<std::string> expected = {"Deactivate", "Activate", "Deactivate"};
    EXPECT_EQ(mGame.mCalls, expected);
}

TEST_F(ScreenGameTest, UpdateAnsweringZeroEndsTheProgramWithoutDrawing)
{
    mGame.mUpdateAnswer = 0;
    EXPECT_EQ(mGame.Frame(), 0u);
    EXPECT_EQ(mGame.mDraws, 0);
    mGame.mUpdateAnswer = 1;
    EXPECT_EQ(mGame.Frame(), 1u);
    EXPECT_EQ(mGame.mDraws, 1);
}

struct ViewCase {
    u32 width, height;
    float bottom, top;
    const char* sizeSeen;
};

TEST_F(ScreenGameTest, ResizeSetsTheVisibleRectangle)
{
    const ViewCase cases[] = {
        {1000, 500, -0.25f, 0.25f, "ResizeObjects 1000x500"},
        {640, 480, -0.375f, 0.375f, "ResizeObjects 640x480"},
        {800, 0, -0.5f / 800, 0.5f / 800, "ResizeObjects 800x1"},  // minimised
        {0, 0, -0.5f, 0.5f, "ResizeObjects 1x1"},
    };
    for (const ViewCase& c : cases) {
        mGame.mCalls.clear();
        mGame.Resize(c.width, c.height);
        EXPECT_FLOAT_EQ(mGame.mViewLeft, -0.5f) << c.sizeSeen;
        EXPECT_FLOAT_EQ(mGame.mViewRight, 0.5f) << c.sizeSeen;
        EXPECT_FLOAT_EQ(mGame.mViewBottom, c.bottom) << c.sizeSeen;
        EXPECT_FLOAT_EQ(mGame.mViewTop, c.top) << c.sizeSeen;
        ASSERT_EQ(mGame.mCalls.size(), 1u);
        EXPECT_EQ(mGame.mCalls[0], c.sizeSeen);
    }
}

}  // namespace
