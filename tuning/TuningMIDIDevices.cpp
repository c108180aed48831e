#include "tuning/TuningMIDIDevices.h"

#include "midi/MIDI.h"
#include "midi/MIDIDevices.h"
#include "platform/MIDIBackend.h"
#include "platform/MessageBox.h"

void BG_TuningMIDIDevices::EnumerateDevices()
{
    EnumerateDevices(BG_MIDI::OutputBackend(), BG_MIDI::InputBackend());
}

namespace {

// Appends the name of every device of the backend whose capabilities can be
// read; each one that cannot is shown in a box and left out. Answers the
// position of the first device that is not a hardware port, or kNone.
template <typename Backend>
u32 ReadableNames(Backend& backend, std::string (*errorText)(Backend&, u32), const char* caption,
                  std::vector<std::string>& names)
{
    names.clear();
    u32 firstSynth = BG_TuningMIDIDevices::kNone;
    const u32 count = backend.DeviceCount();
    for (u32 k = 0; k < count; ++k) {
        BG_MIDIDeviceCaps caps;
        const u32 code = backend.Capabilities(k, caps);
        if (code != BG_MIDIResult::NoError) {
            BG_MessageBox(caption, errorText(backend, code), BG_BoxIcon::Exclamation);
            continue;
        }
        if (firstSynth == BG_TuningMIDIDevices::kNone && caps.mTechnology != BG_MIDITechnology::MidiPort) {
            firstSynth = static_cast<u32>(names.size());
        }
        names.push_back(caps.mName);
    }
    return firstSynth;
}

}  // namespace

void BG_TuningMIDIDevices::EnumerateDevices(BG_MIDIOutputBackend& output, BG_MIDIInputBackend& input)
{
    // The first synthesizer is recorded as the position its name gets,
    // which is what the combo box selects; the device number differs once a
    // device is left out.
    mFirstSynthOutput =
        ReadableNames(output, BG_MIDIOutputErrorText, "Failure to read output MIDI devices", mOutputNames);
    ReadableNames(input, BG_MIDIInputErrorText, "Failure to read input MIDI devices", mInputNames);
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
