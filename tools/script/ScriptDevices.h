// The driver's stand-ins for the machine: a computer keyboard whose held
// keys the script sets, and a clock that moves with the frames.
#pragma once

#include <atomic>
#include <set>

#include "platform/AsyncKeyState.h"
#include "time/Clock.h"

// Keys the script holds.
class BG_ScriptKeyState : public BG_AsyncKeyState {
public:
    bool KeyHeld(u32 virtualKey) override { return Held(virtualKey); }
    void Press(u32 virtualKey) { mHeld.insert(virtualKey); }
    void Release(u32 virtualKey) { mHeld.erase(virtualKey); }
    bool Held(u32 virtualKey) const { return mHeld.count(virtualKey) != 0; }

private:
    std::set<u32> mHeld;
};

// Milliseconds that pass only when the driver says so; the input queue reads
// it on the MIDI input's thread too.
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
    std::atomic<i64> mNow{0};
};
