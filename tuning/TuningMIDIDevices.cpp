#include "tuning/TuningMIDIDevices.h"

#include "midi/MIDI.h"
#include "midi/MIDIDevices.h"
#include "platform/MIDIBackend.h"

void BG_TuningMIDIDevices::EnumerateDevices()
{
    EnumerateDevices(BG_MIDI::OutputBackend(), BG_MIDI::InputBackend());
}

void BG_TuningMIDIDevices::EnumerateDevices(BG_MIDIOutputBackend& output, BG_MIDIInputBackend& input)
{
    mOutputNames.clear();
    mFirstSynthOutput = kNone;
    const u32 outputs = output.DeviceCount();
    for (u32 k = 0; k < outputs; ++k) {
        BG_MIDIDeviceCaps caps;
        const u32 code = output.Capabilities(k, caps);
        if (code != BG_MIDIResult::NoError) {
            ShowOutputError(code, "Failure to read output MIDI devices");
            continue;
        }
        // Recorded as the position the name gets, which is what the combo
        // box selects; the device number differs once a device is left out.
        if (mFirstSynthOutput == kNone && caps.mTechnology != BG_MIDITechnology::MidiPort) {
            mFirstSynthOutput = static_cast<u32>(mOutputNames.size());
        }
        mOutputNames.push_back(caps.mName);
    }

    mInputNames.clear();
    const u32 inputs = input.DeviceCount();
    for (u32 k = 0; k < inputs; ++k) {
        BG_MIDIDeviceCaps caps;
        const u32 code = input.Capabilities(k, caps);
        if (code != BG_MIDIResult::NoError) {
            ShowInputError(code, "Failure to read input MIDI devices");
            continue;
        }
        mInputNames.push_back(caps.mName);
    }
}

u32 BG_TuningMIDIDevices::SelectOutput(const std::string& name)
{
    const u32 found = BG_FindDeviceName(mOutputNames, name);
    if (found != kNone) {
        mOutputDevice = found;
    } else {
        mOutputDevice = mFirstSynthOutput != kNone ? mFirstSynthOutput : 0;
    }
    return mOutputDevice;
}

u32 BG_TuningMIDIDevices::SelectInput(const std::string& name)
{
    const u32 found = BG_FindDeviceName(mInputNames, name);
    mInputDevice = found != kNone ? found : 0;
    return mInputDevice;
}
