// A game host for tests: a drawable of a size the test sets, swaps counted,
// the settings store the test hands in (none by default), boxes through the
// process's message sink (tests capture them there), a frame clock the test
// moves on and keys the test holds.
#pragma once

#include <atomic>
#include <set>

#include "game/GameHost.h"
#include "platform/AsyncKeyState.h"
#include "time/Clock.h"

// Counts in milliseconds unless told otherwise; the test moves it on.
// Atomic: the input queue stamps the piano's notes with it on their own
// thread.
struct BG_VirtualCounter : BG_CounterSource {
    explicit BG_VirtualCounter(i64 frequency = 1000) : mFrequency(frequency) {}
    bool Frequency(i64& frequency) override
    {
        frequency = mFrequency;
        return true;
    }
    i64 Read() override { return mNow; }
    i64 mFrequency;
    std::atomic<i64> mNow{0};
};

// The keys the test holds now.
class BG_FakeAsyncKeys : public BG_AsyncKeyState {
public:
    bool KeyHeld(u32 virtualKey) override { return mHeld.count(virtualKey) != 0; }
    std::set<u32> mHeld;
};

class BG_FakeGameHost : public BG_GameHost {
public:
    u32 DrawableWidth() const override { return mWidth; }
    u32 DrawableHeight() const override { return mHeight; }
    void SwapBuffers() override { ++mSwaps; }
    BG_Registry* Settings() override { return mSettings; }
    void ShowMessage(const std::string& caption, const std::string& text, BG_BoxIcon icon) override
    {
        BG_MessageBox(caption, text, icon);
    }
    BG_CounterSource& FrameClockSource() override { return mCounter; }
    BG_AsyncKeyState& Keys() override { return mKeys; }
    bool KeepsLastFrame() const override { return mKeepsLastFrame; }

    // An offscreen surface holds its picture: tests that compare kept
    // frames with whole ones set it.
    bool mKeepsLastFrame = false;
    u32 mWidth = 640;
    u32 mHeight = 480;
    int mSwaps = 0;
    BG_Registry* mSettings = nullptr;
    BG_VirtualCounter mCounter;
    BG_FakeAsyncKeys mKeys;
};
