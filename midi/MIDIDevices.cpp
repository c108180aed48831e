#include "midi/MIDIDevices.h"

#include "midi/MIDI.h"
#include "platform/MIDIBackend.h"

BG_MIDIDevices gMIDIDevices;

u32 BG_FindDeviceName(const std::vector<std::string>& names, const std::string& name)
{
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (names[k] == name) {
            return static_cast<u32>(k);
        }
    }
    return BG_MIDIDevices::kNone;
}

void BG_MIDIDevices::EnumerateDevices()
{
    EnumerateDevices(BG_MIDI::OutputBackend(), BG_MIDI::InputBackend());
}

void BG_MIDIDevices::EnumerateDevices(BG_MIDIOutputBackend& output, BG_MIDIInputBackend& input)
{
    // All three fallbacks are rebuilt, so that a second enumeration never
    // keeps a number of a device that has gone.
    mOutputNames.clear();
    mFirstSynthOutput = kNone;
    mFirstOutput = kNone;
    const u32 outputs = output.DeviceCount();
    for (u32 k = 0; k < outputs; ++k) {
        BG_MIDIDeviceCaps caps;
        if (output.Capabilities(k, caps) != BG_MIDIResult::NoError) {
            mOutputNames.emplace_back();
            continue;
        }
        mOutputNames.push_back(caps.mName);
        if (mFirstSynthOutput == kNone && caps.mTechnology != BG_MIDITechnology::MidiPort) {
            mFirstSynthOutput = k;
        }
        if (mFirstOutput == kNone) {
            mFirstOutput = k;
        }
    }
    EnumerateInputs(input);
}

void BG_MIDIDevices::EnumerateInputs(BG_MIDIInputBackend& input)
{
    mInputNames.clear();
    mLastInput = kNone;
    const u32 inputs = input.DeviceCount();
    for (u32 k = 0; k < inputs; ++k) {
        BG_MIDIDeviceCaps caps;
        if (input.Capabilities(k, caps) != BG_MIDIResult::NoError) {
            mInputNames.emplace_back();
            continue;
        }
        mInputNames.push_back(caps.mName);
        mLastInput = k;
    }
}

u32 BG_MIDIDevices::SelectOutput(const std::string& name)
{
    const u32 found = BG_FindDeviceName(mOutputNames, name);
    if (found != kNone) {
        mOutputDevice = found;
    } else {
        mOutputDevice = mFirstSynthOutput != kNone ? mFirstSynthOutput : mFirstOutput;
    }
    return mOutputDevice;
}

u32 BG_MIDIDevices::SelectInput(const std::string& name)
{
    const u32 found = BG_FindDeviceName(mInputNames, name);
    mInputDevice = found != kNone ? found : mLastInput;
    return mInputDevice;
}

void BG_MIDIDevices::Clear()
{
    mOutputNames.clear();
    mInputNames.clear();
    mOutputDevice = kNone;
    mInputDevice = kNone;
    mFirstSynthOutput = kNone;
    mFirstOutput = kNone;
    mLastInput = kNone;
}
