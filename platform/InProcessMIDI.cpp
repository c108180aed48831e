#include "platform/InProcessMIDI.h"

int BG_InProcessDeviceList::OpenDevice()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mOpenDevice;
}

int BG_InProcessDeviceList::OpenCalls()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mOpenCalls;
}

void BG_InProcessDeviceList::Plug(u32 device, bool present)
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        mDevices.at(device).mPresent = present;
    }
    ++mChanges;
}

void BG_InProcessDeviceList::Add(const BG_InProcessMIDIDevice& device)
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        mDevices.push_back(device);
    }
    ++mChanges;
}

u32 BG_InProcessDeviceList::ReadCaps(u32 device, BG_MIDIDeviceCaps& caps) const
{
    if (device >= mDevices.size() || !mDevices[device].mReadable || !mDevices[device].mPresent) {
        return BG_MIDIResult::BadDeviceId;
    }
    caps.mName = mDevices[device].mName;
    caps.mTechnology = mDevices[device].mTechnology;
    return BG_MIDIResult::NoError;
}

u32 BG_InProcessDeviceList::OpenHeld(u32 device)
{
    ++mOpenCalls;
    const bool there = device < mDevices.size() && mDevices[device].mPresent;
    const u32 answer = there ? mDevices[device].mOpenResult : BG_MIDIResult::BadDeviceId;
    if (answer == BG_MIDIResult::NoError) {
        mOpenDevice = static_cast<int>(device);
    }
    return answer;
}

u32 BG_InProcessMIDIOutput::Open(u32 device)
{
    std::lock_guard<std::mutex> guard(mLock);
    return OpenHeld(device);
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

u32 BG_InProcessMIDIInput::Open(u32 device, BG_MIDIInputCallback callback, std::uintptr_t instance)
{
    std::lock_guard<std::mutex> guard(mLock);
    const u32 answer = OpenHeld(device);
    if (answer == BG_MIDIResult::NoError) {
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
    if (!mStarted || mCallback == nullptr || !mDevices[static_cast<std::size_t>(mOpenDevice)].mPresent) {
        return false;
    }
    mCallback(BG_MIDIInputNotice::Data, mInstance, shortMessage, 0);
    return true;
}
