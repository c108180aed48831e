#include "tools/script/ScriptDevices.h"

#include <type_traits>

namespace {

template <class Backend>
u32 OneDevice(u32 device, BG_MIDIDeviceCaps& caps)
{
    if (device != 0) {
        return BG_MIDIResult::BadDeviceId;
    }
    caps.mName = Backend::kName;
    caps.mTechnology = std::is_base_of_v<BG_MIDIOutputBackend, Backend> ? BG_MIDITechnology::SoftwareSynth
                                                                         : BG_MIDITechnology::MidiPort;
    return BG_MIDIResult::NoError;
}

}  // namespace

u32 BG_RecordingMIDIOutput::Capabilities(u32 device, BG_MIDIDeviceCaps& caps)
{
    return OneDevice<BG_RecordingMIDIOutput>(device, caps);
}

u32 BG_RecordingMIDIOutput::Open(u32 device)
{
    if (device != 0) {
        return BG_MIDIResult::BadDeviceId;
    }
    std::lock_guard<std::mutex> guard(mLock);
    mOpen = true;
    return BG_MIDIResult::NoError;
}

u32 BG_RecordingMIDIOutput::Send(u32 shortMessage)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    mSent.push_back({shortMessage & 0xFF, (shortMessage >> 8) & 0xFF, (shortMessage >> 16) & 0xFF});
    return BG_MIDIResult::NoError;
}

u32 BG_RecordingMIDIOutput::Close()
{
    std::lock_guard<std::mutex> guard(mLock);
    mOpen = false;
    return BG_MIDIResult::NoError;
}

std::vector<std::array<u32, 3>> BG_RecordingMIDIOutput::TakeSent()
{
    std::lock_guard<std::mutex> guard(mLock);
    std::vector<std::array<u32, 3>> sent;
    sent.swap(mSent);
    return sent;
}

u32 BG_ScriptPiano::Capabilities(u32 device, BG_MIDIDeviceCaps& caps)
{
    return OneDevice<BG_ScriptPiano>(device, caps);
}

u32 BG_ScriptPiano::Open(u32 device, BG_MIDIInputCallback callback, std::uintptr_t instance)
{
    if (device != 0) {
        return BG_MIDIResult::BadDeviceId;
    }
    std::lock_guard<std::mutex> guard(mLock);
    mCallback = callback;
    mInstance = instance;
    return BG_MIDIResult::NoError;
}

u32 BG_ScriptPiano::Start()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mCallback == nullptr) {
        return BG_MIDIResult::InvalidHandle;
    }
    mStarted = true;
    return BG_MIDIResult::NoError;
}

u32 BG_ScriptPiano::Stop()
{
    std::lock_guard<std::mutex> guard(mLock);
    mStarted = false;
    return BG_MIDIResult::NoError;
}

u32 BG_ScriptPiano::Close()
{
    std::lock_guard<std::mutex> guard(mLock);
    mStarted = false;
    mCallback = nullptr;
    return BG_MIDIResult::NoError;
}

void BG_ScriptPiano::Play(u32 shortMessage)
{
    // Under the lock, so that once Stop returns no note arrives any more.
    std::lock_guard<std::mutex> guard(mLock);
    if (mStarted && mCallback != nullptr) {
        mCallback(BG_MIDIInputNotice::Data, mInstance, shortMessage, 0);
    }
}

bool BG_ScriptKeyState::ReadKey(u32 virtualKey)
{
    const bool pressed = mPressed.Take(virtualKey);
    return pressed || Held(virtualKey);
}

void BG_ScriptKeyState::Press(u32 virtualKey)
{
    mHeld.insert(virtualKey);
    mPressed.Press(virtualKey);
}

void BG_ScriptKeyState::Release(u32 virtualKey)
{
    mHeld.erase(virtualKey);
}
