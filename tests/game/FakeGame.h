// A screen game that records what the frame loop and the window procedure
// do to it, on a host whose keyboard the test controls.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "game/FakeGameHost.h"
#include "game/ScreenGame.h"

// Taps the keys one after the other as the window procedure reports them:
// each down, then up.
inline void BG_TapKeys(BG_ScreenGame& game, std::initializer_list<u32> keys)
{
    for (u32 key : keys) {
        game.KeyDown(key);
        game.KeyUp(key);
    }
}

class BG_FakeGame : public BG_ScreenGame {
public:
    explicit BG_FakeGame(BG_FakeGameHost& host) : BG_ScreenGame(host), mKeys(host.mKeys) {}

    // The resources need a GL context and the stage (test_screengame_resources).
    void LoadResources() override { Record("LoadResources"); }
    void LoadGameResources() override { Record("LoadGameResources"); }
    void InitGL() override { Record("InitGL"); }
    void StartGame() override { Record("StartGame"); }
    void InitObjects() override { Record("InitObjects"); }
    void InitHelp() override { Record("InitHelp"); }
    void ResizeObjects(u32 width, u32 height) override
    {
        Record("ResizeObjects " + std::to_string(width) + "x" + std::to_string(height));
    }
    u32 Update(u32 /*elapsedMs*/) override
    {
        ++mUpdates;
        return mUpdateAnswer;
    }
    void Draw() override { ++mDraws; }
    void ShowHelp() override { ++mHelpShown; }
    void Activate() override { Record("Activate"); BG_ScreenGame::Activate(); }
    void Deactivate() override { Record("Deactivate"); }
    void KeyDown(u32 virtualKey) override { Record("KeyDown " + std::to_string(virtualKey)); BG_ScreenGame::KeyDown(virtualKey); }
    // The note names, then each watched key asked twice, as a game that
    // reads a key in two places would: only the first asking takes a press.
    void ProcessKeys() override
    {
        BG_ScreenGame::ProcessKeys();
        for (u32 key : mWatchedKeys) {
            for (int asking = 0; asking < 2; ++asking) {
                if (KeyPressedOnce(key) != 0) {
                    mPressesSeen.push_back(key);
                }
            }
        }
    }
    void Tap(u32 virtualKey) { BG_TapKeys(*this, {virtualKey}); }

    void Record(const std::string& call) { mCalls.push_back(call); }

    BG_FakeAsyncKeys& mKeys;
    std::vector<std::string> mCalls;
    std::vector<u32> mWatchedKeys;
    std::vector<u32> mPressesSeen;
    u32 mUpdateAnswer = 1;
    int mUpdates = 0;
    int mDraws = 0;
    int mHelpShown = 0;
};
