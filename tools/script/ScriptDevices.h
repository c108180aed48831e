// The driver's stand-ins for the machine: a computer keyboard whose
// asynchronous state the script sets, and a clock that moves with the frames.
#pragma once

#include <set>

#include "platform/AsyncKeyState.h"
#include "time/Clock.h"

// Keys the script holds, and presses not yet read.
class BG_ScriptKeyState : public BG_AsyncKeyState {
public:
    bool ReadKey(u32 virtualKey) override;
    void Press(u32 virtualKey);
    void Release(u32 virtualKey);
    bool Held(u32 virtualKey) const { return mHeld.count(virtualKey) != 0; }

private:
    std::set<u32> mHeld;
    BG_KeyPressLatch mPressed;
};

// Milliseconds that pass only when the driver says so.
class BG_ScriptClockSource : public BG_CounterSource {
public:
    bool Frequency(i64& frequency) override
    {
        frequency = 1000;
        return true;
    }
    i64 Read() override { return mNow; }
    void Advance(u32 milliseconds) { mNow += milliseconds; }
    u32 Now() const { return static_cast<u32>(mNow); }

private:
    i64 mNow = 0;
};
