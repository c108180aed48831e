// The settings program's table of MIDI devices. Unlike the game's table it
// lists only the devices whose capabilities could be read, so a position in
// a list is a position in the page's combo box, not a device number; the
// names are the ones the game looks up.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

class BG_MIDIOutputBackend;
class BG_MIDIInputBackend;

class BG_TuningMIDIDevices {
public:
    static constexpr u32 kNone = 0xFFFFFFFF;

    // Reads the devices of BG_MIDI's backends (the ALSA sequencer and the
    // built-in synthesizer), outputs first. A device that cannot be read is
    // shown in a box and left out.
    void EnumerateDevices();
    void EnumerateDevices(BG_MIDIOutputBackend& output, BG_MIDIInputBackend& input);
    // Position of the stored name; without a match the first synthesizer,
    // else 0.
    u32 SelectOutput(const std::string& name);
    // Position of the stored name, else 0.
    u32 SelectInput(const std::string& name);

    u32 mOutputDevice = kNone;
    u32 mInputDevice = kNone;
    u32 mFirstSynthOutput = kNone;  // a position in mOutputNames
    std::vector<std::string> mOutputNames;
    std::vector<std::string> mInputNames;
};
