// The table of the system's MIDI devices: names by device number, and the
// device numbers chosen from the names kept in the settings.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

class BG_MIDIOutputBackend;
class BG_MIDIInputBackend;

class BG_MIDIDevices {
public:
    static constexpr u32 kNone = 0xFFFFFFFF;

    // Reads the devices of BG_MIDI's backends, outputs first.
    void EnumerateDevices();
    void EnumerateDevices(BG_MIDIOutputBackend& output, BG_MIDIInputBackend& input);
    // The inputs alone, read again while the output may be in use.
    void EnumerateInputs(BG_MIDIInputBackend& input);
    // A stored name that is not present falls back to the first synthesizer,
    // else to the first readable output; answers the device chosen.
    u32 SelectOutput(const std::string& name);
    // Falls back to the last readable input.
    u32 SelectInput(const std::string& name);
    void Clear();

    u32 mOutputDevice = kNone;
    u32 mInputDevice = kNone;
    u32 mFirstSynthOutput = kNone;
    u32 mFirstOutput = kNone;
    u32 mLastInput = kNone;
    // Entry k names device k; "" where the device could not be read.
    std::vector<std::string> mOutputNames;
    std::vector<std::string> mInputNames;
};

// Device number of the first entry equal to name (byte for byte), or kNone.
u32 BG_FindDeviceName(const std::vector<std::string>& names, const std::string& name);

extern BG_MIDIDevices gMIDIDevices;
