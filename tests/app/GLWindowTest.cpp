// The real window and GL context on the test's X server.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Error.h"
#include "app/FakeDisplayModes.h"
#include "app/GLWindow.h"
#include "app/WindowGameHost.h"
#include "game/ClearScreenGame.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace {

// Reads the frame back after it is drawn and before it is shown.
class BG_ReadBackGame : public BG_ClearScreenGame {
public:
    using BG_ClearScreenGame::BG_ClearScreenGame;
    // Only the window is under test here: no pictures, settings or MIDI.
    void LoadResources() override {}
    void Draw() override
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // a frame drawn before: black
        glClear(GL_COLOR_BUFFER_BIT);
        InitGL();
        BG_ClearScreenGame::Draw();
        glReadPixels(static_cast<GLint>(mHost.DrawableWidth() / 2), static_cast<GLint>(mHost.DrawableHeight() / 2), 1, 1,
                     GL_RGBA, GL_UNSIGNED_BYTE, mCentre.data());
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, mCorner.data());
    }
    std::array<unsigned char, 4> mCentre{};
    std::array<unsigned char, 4> mCorner{};
};

class GLWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (scripts/test runs the tests under xvfb-run)";
        }
        BG_SetMessageBoxSink([this](const std::string& caption, const std::string& text, BG_BoxIcon) {
            mBoxes.push_back(caption + ": " + text);
        });
    }
    void TearDown() override { BG_SetMessageBoxSink(nullptr); }
    std::vector<std::string> mBoxes;
};

TEST_F(GLWindowTest, WindowedFrameClearsToTheWhiteOfInitGL)
{
    BG_GLWindow window;
    window.SetTitle("GL window test");
    window.Create(0, 0, -1);
    ASSERT_NE(window.mWnd, nullptr);
    ASSERT_NE(window.mRC, nullptr);
    EXPECT_GT(window.mWidth, 0u);
    EXPECT_GT(window.mHeight, 0u);

    BG_Registry unread;
    BG_WindowGameHost host(window, unread);
    BG_ReadBackGame game(host);
    game.Initialize();
    EXPECT_EQ(game.Frame(), 1u);
    EXPECT_EQ(game.mCentre, (std::array<unsigned char, 4>{255, 255, 255, 255}));
    EXPECT_EQ(game.mCorner, (std::array<unsigned char, 4>{255, 255, 255, 255}));
    GLint depthBits = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(depthBits, 0) << "no depth buffer is asked for";

    window.Destroy();
    EXPECT_EQ(window.mWnd, nullptr);
    EXPECT_EQ(window.mRC, nullptr);
    window.Destroy();  // twice is harmless
    EXPECT_TRUE(mBoxes.empty()) << mBoxes.front();
}

TEST_F(GLWindowTest, FullScreenOnTheDesktopsModeCoversTheScreen)
{
    BG_GLWindow window;
    window.Create(1, 0, -1);
    ASSERT_NE(window.mRC, nullptr);
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(window.mWidth, static_cast<u32>(desktop.w));
    EXPECT_EQ(window.mHeight, static_cast<u32>(desktop.h));
    EXPECT_EQ(window.mDisplaySwitched, 0u);
    window.Destroy();
    EXPECT_TRUE(mBoxes.empty());
}

TEST_F(GLWindowTest, FullScreenInTheFirstStoredModeSwitchesToIt)
{
    BG_GLWindow window;
    window.Create(1, 1, 0);
    ASSERT_NE(window.mRC, nullptr);
    EXPECT_TRUE(mBoxes.empty()) << mBoxes.front();
    EXPECT_EQ(window.mDisplaySwitched, 1u);
    SDL_DisplayMode smallest;
    ASSERT_EQ(SDL_GetWindowDisplayMode(window.mWnd, &smallest), 0);
    EXPECT_EQ(window.mWidth, static_cast<u32>(smallest.w));
    window.Destroy();
}

TEST_F(GLWindowTest, CreatingTwiceIsRefused)
{
    BG_GLWindow window;
    window.Create(0, 0, -1);
    try {
        window.Create(0, 0, -1);
        FAIL() << "a second Create went through";
    } catch (const BG_Error& error) {
        EXPECT_EQ(error, "The class is allready registered!");
    }
}

TEST_F(GLWindowTest, StoredModeWithoutAnyModeOfTheWantedDepthStopsTheStart)
{
    // The literal 16-bit rule on a display that has no 16-bit mode.
    BG_FakeDisplayModes modes;
    modes.mDesktop = {1280, 1024, 60, 24};
    modes.mModes = {{1280, 1024, 60, 24}};
    BG_GLWindow window(&modes);
    window.mWantedBitsPerPixel = 16;
    try {
        window.Create(1, 1, 0);
        FAIL() << "the window opened without a mode to switch to";
    } catch (const BG_Error& error) {
        EXPECT_EQ(error, "Empty display info list");
    }
    EXPECT_EQ(window.mWnd, nullptr);
    window.Destroy();  // after a failed Create: nothing to release, nothing shown
    EXPECT_TRUE(mBoxes.empty());
}

}  // namespace
