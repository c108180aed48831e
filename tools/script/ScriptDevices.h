// The driver's stand-ins for the machine: a MIDI output that records every
// message, a piano on the MIDI input that the script plays, and a computer
// keyboard whose asynchronous state the script sets.
#pragma once

#include <array>
#include <mutex>
#include <set>
#include <vector>

#include "platform/AsyncKeyState.h"
#include "platform/MIDIBackend.h"
#include "time/Clock.h"

class BG_RecordingMIDIOutput : public BG_MIDIOutputBackend {
public:
    static constexpr const char* kName = "Clavorune Script Output";

    u32 DeviceCount() override { return 1; }
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override;
    u32 Open(u32 device) override;
    u32 Send(u32 shortMessage) override;
    u32 Close() override;
    u32 ErrorText(u32 code, std::string& text) override { return BG_MIDIResultText(code, text); }

    // The messages sent since the last call, as status, data 1, data 2.
    std::vector<std::array<u32, 3>> TakeSent();

private:
    std::mutex mLock;
    bool mOpen = false;
    std::vector<std::array<u32, 3>> mSent;
};

class BG_ScriptPiano : public BG_MIDIInputBackend {
public:
    static constexpr const char* kName = "Clavorune Script Piano";

    u32 DeviceCount() override { return 1; }
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override;
    u32 Open(u32 device, BG_MIDIInputCallback callback, std::uintptr_t instance) override;
    u32 Start() override;
    u32 Stop() override;
    u32 Close() override;
    u32 ErrorText(u32 code, std::string& text) override { return BG_MIDIResultText(code, text); }

    // Delivers a short message as the device's thread would; a piano plays
    // into nothing while the input is not started.
    void Play(u32 shortMessage);

private:
    std::mutex mLock;
    bool mStarted = false;
    BG_MIDIInputCallback mCallback = nullptr;
    std::uintptr_t mInstance = 0;
};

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
