// In-process MIDI devices for tests: outputs record what is sent, inputs
// deliver messages that a test injects, from any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "midi/MIDI.h"
#include "platform/MIDIBackend.h"
#include "platform/MessageBox.h"

struct FakeMIDIDevice {
    std::string mName;
    u32 mTechnology = BG_MIDITechnology::MidiPort;
    bool mReadable = true;
    u32 mOpenResult = BG_MIDIResult::NoError;
};

// A code that the fakes' error-text table does not know.
constexpr u32 kFakeUnknownCode = 99;

inline u32 FakeErrorText(u32 code, std::string& text)
{
    if (code == kFakeUnknownCode) {
        return BG_MIDIResult::BadErrorNumber;
    }
    return BG_MIDIResultText(code, text);
}

class FakeMIDIOutput : public BG_MIDIOutputBackend {
public:
    u32 DeviceCount() override { return static_cast<u32>(mDevices.size()); }
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override
    {
        if (device >= mDevices.size() || !mDevices[device].mReadable) {
            return BG_MIDIResult::BadDeviceId;
        }
        caps.mName = mDevices[device].mName;
        caps.mTechnology = mDevices[device].mTechnology;
        return BG_MIDIResult::NoError;
    }
    u32 Open(u32 device) override
    {
        ++mOpenCalls;
        if (mDevices.at(device).mOpenResult != BG_MIDIResult::NoError) {
            return mDevices[device].mOpenResult;
        }
        mOpenDevice = static_cast<int>(device);
        return BG_MIDIResult::NoError;
    }
    u32 Send(u32 message) override
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (mOpenDevice < 0) {
            return BG_MIDIResult::InvalidHandle;
        }
        mSent.push_back(message);
        return BG_MIDIResult::NoError;
    }
    u32 Close() override
    {
        mOpenDevice = -1;
        return mCloseResult;
    }
    u32 ErrorText(u32 code, std::string& text) override { return FakeErrorText(code, text); }

    std::vector<u32> Sent()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mSent;
    }
    void ClearSent()
    {
        std::lock_guard<std::mutex> guard(mLock);
        mSent.clear();
    }

    std::vector<FakeMIDIDevice> mDevices;
    int mOpenDevice = -1;
    int mOpenCalls = 0;
    u32 mCloseResult = BG_MIDIResult::NoError;

private:
    std::mutex mLock;
    std::vector<u32> mSent;
};

class FakeMIDIInput : public BG_MIDIInputBackend {
public:
    u32 DeviceCount() override { return static_cast<u32>(mDevices.size()); }
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override
    {
        if (device >= mDevices.size() || !mDevices[device].mReadable) {
            return BG_MIDIResult::BadDeviceId;
        }
        caps.mName = mDevices[device].mName;
        caps.mTechnology = mDevices[device].mTechnology;
        return BG_MIDIResult::NoError;
    }
    u32 Open(u32 device, BG_MIDIInputCallback callback, std::uintptr_t instance) override
    {
        ++mOpenCalls;
        if (mDevices.at(device).mOpenResult != BG_MIDIResult::NoError) {
            return mDevices[device].mOpenResult;
        }
        std::lock_guard<std::mutex> guard(mDeliverLock);
        mCallback = callback;
        mInstance = instance;
        mOpenDevice = static_cast<int>(device);
        return BG_MIDIResult::NoError;
    }
    u32 Start() override
    {
        if (mStartResult != BG_MIDIResult::NoError) {
            return mStartResult;
        }
        std::lock_guard<std::mutex> guard(mDeliverLock);
        mStarted = true;
        return BG_MIDIResult::NoError;
    }
    // Callbacks run under the delivery lock, so once Stop holds it none runs.
    u32 Stop() override
    {
        std::lock_guard<std::mutex> guard(mDeliverLock);
        mStarted = false;
        return mStopResult;
    }
    u32 Close() override
    {
        std::lock_guard<std::mutex> guard(mDeliverLock);
        mStarted = false;
        mCallback = nullptr;
        mOpenDevice = -1;
        return BG_MIDIResult::NoError;
    }
    u32 ErrorText(u32 code, std::string& text) override { return FakeErrorText(code, text); }

    // As the device thread would: answers whether the callback ran.
    bool Inject(u32 param1, u32 notice = BG_MIDIInputNotice::Data)
    {
        std::lock_guard<std::mutex> guard(mDeliverLock);
        if (!mStarted || !mCallback) {
            return false;
        }
        mCallback(notice, mInstance, param1, 0);
        return true;
    }

    std::vector<FakeMIDIDevice> mDevices;
    int mOpenDevice = -1;
    int mOpenCalls = 0;
    u32 mStartResult = BG_MIDIResult::NoError;
    u32 mStopResult = BG_MIDIResult::NoError;

private:
    std::mutex mDeliverLock;
    bool mStarted = false;
    BG_MIDIInputCallback mCallback = nullptr;
    std::uintptr_t mInstance = 0;
};

struct CapturedBox {
    std::string mCaption;
    std::string mText;
    BG_BoxIcon mIcon;
};

// Installs the fakes and a box sink for the test's lifetime and starts the
// port afresh, as a new run of the program would.
class FakeMIDISystem {
public:
    FakeMIDISystem()
    {
        BG_MIDI::ResetState();
        BG_MIDI::SetBackends(&mOutput, &mInput);
        BG_SetMessageBoxSink([this](const std::string& caption, const std::string& text, BG_BoxIcon icon) {
            std::lock_guard<std::mutex> guard(mBoxLock);
            mBoxes.push_back(CapturedBox{caption, text, icon});
        });
    }
    ~FakeMIDISystem()
    {
        BG_MIDI::ResetState();
        BG_MIDI::SetBackends(nullptr, nullptr);
        BG_SetMessageBoxSink(nullptr);
        BG_SetMIDINoteReceiver(nullptr);
    }

    // One hardware output and one input, opened.
    void OpenOneOfEach()
    {
        mOutput.mDevices = {{"Out", BG_MIDITechnology::MidiPort}};
        mInput.mDevices = {{"In", BG_MIDITechnology::MidiPort}};
        BG_MIDI::OpenOutput(0);
        BG_MIDI::OpenInput(0);
        BG_MIDI::StartInput();
    }

    std::vector<CapturedBox> Boxes()
    {
        std::lock_guard<std::mutex> guard(mBoxLock);
        return mBoxes;
    }

    FakeMIDIOutput mOutput;
    FakeMIDIInput mInput;

private:
    std::mutex mBoxLock;
    std::vector<CapturedBox> mBoxes;
};

inline u32 Msg(u32 status, u32 data1, u32 data2 = 0)
{
    return BG_PackShortMessage(status, data1, data2);
}
