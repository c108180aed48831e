// MIDI devices that live inside the program: an output that keeps every
// message sent to it, and an input whose messages the program itself
// delivers, from any thread. The scripted driver plays through them, and the
// tests set up the devices they need (names, unreadable devices, failures).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/MIDIBackend.h"

struct BG_InProcessMIDIDevice {
    std::string mName;
    u32 mTechnology = BG_MIDITechnology::MidiPort;
    bool mReadable = true;                     // false: its capabilities cannot be read
    u32 mOpenResult = BG_MIDIResult::NoError;  // what opening it answers
    bool mPresent = true;                      // false: unplugged (unlisted, not opened, silent)
};

// What the output and the input share: the devices set up for them, and
// which one is open.
class BG_InProcessDeviceList {
public:
    // The open device's number, -1 when none is open.
    int OpenDevice();
    int OpenCalls();

    // Set up before the devices are listed; later only through Plug.
    std::vector<BG_InProcessMIDIDevice> mDevices;

    // A device switched on (plugged in) or off while the program runs, as
    // the system announces it: the device changes grow by one.
    void Plug(u32 device, bool present);
    // A new device appears after the others.
    void Add(const BG_InProcessMIDIDevice& device);
    u32 Changes() const { return mChanges.load(); }

protected:
    explicit BG_InProcessDeviceList(std::vector<BG_InProcessMIDIDevice> devices) : mDevices(std::move(devices)) {}
    u32 Count() const { return static_cast<u32>(mDevices.size()); }
    u32 ReadCaps(u32 device, BG_MIDIDeviceCaps& caps) const;
    // With mLock held: counts the call and opens the device unless it refuses.
    u32 OpenHeld(u32 device);

    std::mutex mLock;
    int mOpenDevice = -1;

private:
    int mOpenCalls = 0;
    std::atomic<u32> mChanges{0};
};

class BG_InProcessMIDIOutput : public BG_MIDIOutputBackend, public BG_InProcessDeviceList {
public:
    explicit BG_InProcessMIDIOutput(std::vector<BG_InProcessMIDIDevice> devices = {})
        : BG_InProcessDeviceList(std::move(devices))
    {
    }

    u32 DeviceCount() override { return Count(); }
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override { return ReadCaps(device, caps); }
    u32 Open(u32 device) override;
    u32 Send(u32 shortMessage) override;
    u32 Close() override;
    u32 ErrorText(u32 code, std::string& text) override { return BG_MIDIResultText(code, text); }

    // The messages sent so far, in order; TakeSent also forgets them.
    std::vector<u32> Sent();
    std::vector<u32> TakeSent();
    void ClearSent();

    u32 mCloseResult = BG_MIDIResult::NoError;

private:
    std::vector<u32> mSent;
};

// Its lock is also held while a callback runs, so once Stop has it none runs.
class BG_InProcessMIDIInput : public BG_MIDIInputBackend, public BG_InProcessDeviceList {
public:
    explicit BG_InProcessMIDIInput(std::vector<BG_InProcessMIDIDevice> devices = {})
        : BG_InProcessDeviceList(std::move(devices))
    {
    }

    u32 DeviceCount() override { return Count(); }
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override { return ReadCaps(device, caps); }
    u32 Open(u32 device, BG_MIDIInputCallback callback, std::uintptr_t instance) override;
    u32 Start() override;
    u32 Stop() override;
    u32 Close() override;
    u32 ErrorText(u32 code, std::string& text) override { return BG_MIDIResultText(code, text); }
    u32 DeviceChanges() override { return Changes(); }

    // Hands a short message to the callback as the device's thread would and
    // answers whether it ran: an input that is not started, or whose device
    // is unplugged, delivers nothing.
    bool Deliver(u32 shortMessage);

    u32 mStartResult = BG_MIDIResult::NoError;
    u32 mStopResult = BG_MIDIResult::NoError;

private:
    bool mStarted = false;
    BG_MIDIInputCallback mCallback = nullptr;
    std::uintptr_t mInstance = 0;
};
