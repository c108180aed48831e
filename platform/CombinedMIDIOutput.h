// Several output backends as one numbered list of devices. A device keeps
// its number for the run: devices that appear later are numbered after all
// that were already there, whichever backend they belong to.
#pragma once

#include <utility>
#include <vector>

#include "platform/MIDIBackend.h"

class BG_CombinedMIDIOutput : public BG_MIDIOutputBackend {
public:
    explicit BG_CombinedMIDIOutput(std::vector<BG_MIDIOutputBackend*> parts);

    u32 DeviceCount() override;
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override;
    u32 Open(u32 device) override;
    u32 Send(u32 shortMessage) override;
    u32 Close() override;
    u32 ErrorText(u32 code, std::string& text) override;

private:
    struct Place {
        std::size_t mPart;
        u32 mDevice;
    };

    std::vector<BG_MIDIOutputBackend*> mParts;
    std::vector<u32> mKnownCounts;
    std::vector<Place> mPlaces;
    BG_MIDIOutputBackend* mOpen = nullptr;
    BG_MIDIOutputBackend* mLastUsed = nullptr;
};
