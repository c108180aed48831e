#include "platform/CombinedMIDIOutput.h"

BG_CombinedMIDIOutput::BG_CombinedMIDIOutput(std::vector<BG_MIDIOutputBackend*> parts)
    : mParts(std::move(parts)), mKnownCounts(mParts.size(), 0)
{
}

u32 BG_CombinedMIDIOutput::DeviceCount()
{
    for (std::size_t part = 0; part < mParts.size(); ++part) {
        const u32 count = mParts[part]->DeviceCount();
        for (u32 device = mKnownCounts[part]; device < count; ++device) {
            mPlaces.push_back(Place{part, device});
        }
        if (count > mKnownCounts[part]) {
            mKnownCounts[part] = count;
        }
    }
    return static_cast<u32>(mPlaces.size());
}

u32 BG_CombinedMIDIOutput::Capabilities(u32 device, BG_MIDIDeviceCaps& caps)
{
    if (device >= mPlaces.size()) {
        return BG_MIDIResult::BadDeviceId;
    }
    const Place& place = mPlaces[device];
    return mParts[place.mPart]->Capabilities(place.mDevice, caps);
}

u32 BG_CombinedMIDIOutput::Open(u32 device)
{
    if (mOpen) {
        return BG_MIDIResult::Allocated;
    }
    if (device >= mPlaces.size()) {
        return BG_MIDIResult::BadDeviceId;
    }
    const Place& place = mPlaces[device];
    BG_MIDIOutputBackend* part = mParts[place.mPart];
    mLastUsed = part;
    const u32 code = part->Open(place.mDevice);
    if (code == BG_MIDIResult::NoError) {
        mOpen = part;
    }
    return code;
}

u32 BG_CombinedMIDIOutput::Send(u32 shortMessage)
{
    return mOpen ? mOpen->Send(shortMessage) : BG_MIDIResult::InvalidHandle;
}

u32 BG_CombinedMIDIOutput::Close()
{
    if (!mOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    BG_MIDIOutputBackend* part = mOpen;
    mOpen = nullptr;
    mLastUsed = part;
    return part->Close();
}

u32 BG_CombinedMIDIOutput::ErrorText(u32 code, std::string& text)
{
    return mLastUsed ? mLastUsed->ErrorText(code, text) : BG_MIDIResultText(code, text);
}
