// The ALSA sequencer's ports as numbered MIDI devices. Names stay the same
// across reboots and re-plugging (the settings keep them); device numbers
// stay the same for the whole run (the device table keeps them).
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

struct BG_AlsaPort {
    std::string mName;
    int mClient = -1;
    int mPort = -1;
    u32 mTechnology = 0;
    bool mPresent = true;
};

// Kernel clients (sound cards, USB devices) are named by port, user clients
// (programs) by client name; " (20:0)"-like address suffixes go.
std::string BG_AlsaBaseName(bool kernelClient, const std::string& clientName, const std::string& portName);

// Cuts every name to 31 bytes and appends " 2", " 3"... to repeated names,
// keeping the result within 31 bytes.
void BG_NumberDuplicateNames(std::vector<std::string>& names);

// Synthesizer for the synth and sample port types, else a hardware port.
u32 BG_AlsaPortTechnology(unsigned portType);

class BG_AlsaPortTable {
public:
    // Takes a fresh scan: known names get their new address, missing ones
    // are marked absent, new ones are appended.
    void Update(const std::vector<BG_AlsaPort>& scan);
    const std::vector<BG_AlsaPort>& Ports() const { return mPorts; }

private:
    std::vector<BG_AlsaPort> mPorts;
};
