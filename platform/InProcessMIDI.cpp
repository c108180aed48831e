#include "platform/InProcessMIDI.h"

namespace {

u32 ReadCaps(const std::vector<BG_InProcessMIDIDevice>& devices, u32 device, BG_MIDIDeviceCaps& caps)
{
    if (device >= devices.size() || !devices[device].mReadable) {
        return BG_MIDIResult::BadDeviceId;
    }
    caps.mName = devices[device].mName;
    caps.mTechnology = devices[device].mTechnology;
    return BG_MIDIResult::NoError;
}

u32 OpenAnswer(const std::vector<BG_InProcessMIDIDevice>& devices, u32 device)
{
    return device < devices.size() ? devices[device].mOpenResult : BG_MIDIResult::BadDeviceId;
}

}  // namespace

u32 BG_InProcessMIDIOutput::DeviceCount()
{
    return static_cast<u32>(mDevices.size());
}

u32 BG_InProcessMIDIOutput::Capabilities(u32 device, BG_MIDIDeviceCaps& caps)
{
    return ReadCaps(mDevices, device, caps);
}

u32 BG_InProcessMIDIOutput::Open(u32 device)
{
    std::lock_guard<std::mutex> guard(mLock);
    ++mOpenCalls;
    const u32 answer = OpenAnswer(mDevices, device);
    if (answer == BG_MIDIResult::NoError) {
        mOpenDevice = static_cast<int>(device);
    }
    return answer;
}

u32 BG_InProcessMIDIOutput::Send(u32 shortMessage)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mOpenDevice < 0) {
        return BG_MIDIResult::InvalidHandle;
    }
    mSent.push_back(shortMessage);
    return BG_MIDIResult::NoError;
}

u32 BG_InProcessMIDIOutput::Close()
{
    std::lock_guard<std::mutex> guard(mLock);
    mOpenDevice = -1;
    return mCloseResult;
}

std::vector<u32> BG_InProcessMIDIOutput::Sent()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mSent;
}

std::vector<u32> BG_InProcessMIDIOutput::TakeSent()
{
    std::lock_guard<std::mutex> guard(mLock);
    std::vector<u32> sent;
    sent.swap(mSent);
    return sent;
}

void BG_InProcessMIDIOutput::ClearSent()
{
    std::lock_guard<std::mutex> guard(mLock);
    mSent.clear();
}

int BG_InProcessMIDIOutput::OpenDevice()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mOpenDevice;
}

int BG_InProcessMIDIOutput::OpenCalls()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mOpenCalls;
}

u32 BG_InProcessMIDIInput::DeviceCount()
{
    return static_cast<u32>(mDevices.size());
}

u32 BG_InProcessMIDIInput::Capabilities(u32 device, BG_MIDIDeviceCaps& caps)
{
    return ReadCaps(mDevices, device, caps);
}

u32 BG_InProcessMIDIInput::Open(u32 device, BG_MIDIInputCallback callback, std::uintptr_t instance)
{
    std::lock_guard<std::mutex> guard(mLock);
    ++mOpenCalls;
    const u32 answer = OpenAnswer(mDevices, device);
    if (answer == BG_MIDIResult::NoError) {
        mOpenDevice = static_cast<int>(device);
        mCallback = callback;
        mInstance = instance;
    }
    return answer;
}

u32 BG_InProcessMIDIInput::Start()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mOpenDevice < 0) {
        return BG_MIDIResult::InvalidHandle;
    }
    if (mStartResult != BG_MIDIResult::NoError) {
        return mStartResult;
    }
    mStarted = true;
    return BG_MIDIResult::NoError;
}

u32 BG_InProcessMIDIInput::Stop()
{
    std::lock_guard<std::mutex> guard(mLock);
    mStarted = false;
    return mStopResult;
}

u32 BG_InProcessMIDIInput::Close()
{
    std::lock_guard<std::mutex> guard(mLock);
    mStarted = false;
    mCallback = nullptr;
    mOpenDevice = -1;
    return BG_MIDIResult::NoError;
}

bool BG_InProcessMIDIInput::Deliver(u32 shortMessage)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mStarted || mCallback == nullptr) {
        return false;
    }
    mCallback(BG_MIDIInputNotice::Data, mInstance, shortMessage, 0);
    return true;
}

int BG_InProcessMIDIInput::OpenDevice()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mOpenDevice;
}

int BG_InProcessMIDIInput::OpenCalls()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mOpenCalls;
}
