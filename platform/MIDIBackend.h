// The operating system's MIDI devices as the MIDI port sees them: numbered
// output and input devices with a name and a technology, result codes, and
// short messages packed low byte first (status, data 1, data 2, 0).
#pragma once

#include <cstdint>
#include <string>

#include "base/Types.h"

// Result codes. The numbers are those that stored settings, logs and the
// settings program have always used; 0 is success.
namespace BG_MIDIResult {
constexpr u32 NoError = 0;
constexpr u32 Error = 1;            // unspecified failure
constexpr u32 BadDeviceId = 2;      // device number out of range or gone
constexpr u32 Allocated = 4;        // device busy
constexpr u32 InvalidHandle = 5;    // device not open
constexpr u32 NoDriver = 6;         // no driver (audio output, sequencer)
constexpr u32 NoMemory = 7;
// Answers of ErrorText only.
constexpr u32 BadErrorNumber = 9;   // the code is not known
constexpr u32 InvalidParameter = 11;
}  // namespace BG_MIDIResult

// How a device makes its sound; only MidiPort is hardware.
namespace BG_MIDITechnology {
constexpr u32 MidiPort = 1;
constexpr u32 Synth = 2;
constexpr u32 SquareWaveSynth = 3;
constexpr u32 FMSynth = 4;
constexpr u32 Mapper = 5;
constexpr u32 Wavetable = 6;
constexpr u32 SoftwareSynth = 7;
}  // namespace BG_MIDITechnology

// The notices an input device hands to its callback.
namespace BG_MIDIInputNotice {
constexpr u32 Open = 0x3C1;
constexpr u32 Close = 0x3C2;
constexpr u32 Data = 0x3C3;       // param1: a short message; param2: time stamp
constexpr u32 LongData = 0x3C4;
constexpr u32 Error = 0x3C5;
constexpr u32 LongError = 0x3C6;
}  // namespace BG_MIDIInputNotice

struct BG_MIDIDeviceCaps {
    std::string mName;  // at most 31 bytes
    u32 mTechnology = BG_MIDITechnology::MidiPort;
};

// The text of a result code from our own table; answers NoError, or
// BadErrorNumber for a code that is not in the table (text left alone).
u32 BG_MIDIResultText(u32 code, std::string& text);

// Cuts text to at most maxBytes bytes without splitting a UTF-8 sequence.
std::string BG_CutUtf8(const std::string& text, std::size_t maxBytes);

inline u32 BG_PackShortMessage(u32 status, u32 data1, u32 data2)
{
    return (status & 0xFF) | ((data1 & 0xFF) << 8) | ((data2 & 0xFF) << 16);
}

class BG_MIDIOutputBackend {
public:
    virtual ~BG_MIDIOutputBackend() = default;
    virtual u32 DeviceCount() = 0;
    virtual u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) = 0;
    // At most one device is open at a time.
    virtual u32 Open(u32 device) = 0;
    virtual u32 Send(u32 shortMessage) = 0;
    virtual u32 Close() = 0;
    // Like BG_MIDIResultText; may add what the device knows about the failure.
    virtual u32 ErrorText(u32 code, std::string& text) = 0;
};

// Called on a thread of the backend; it must not raise.
using BG_MIDIInputCallback = void (*)(u32 notice, std::uintptr_t instance, u32 param1, u32 param2);

class BG_MIDIInputBackend {
public:
    virtual ~BG_MIDIInputBackend() = default;
    virtual u32 DeviceCount() = 0;
    virtual u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) = 0;
    virtual u32 Open(u32 device, BG_MIDIInputCallback callback, std::uintptr_t instance) = 0;
    virtual u32 Start() = 0;
    // Returns only when no callback runs or can run any more.
    virtual u32 Stop() = 0;
    virtual u32 Close() = 0;
    virtual u32 ErrorText(u32 code, std::string& text) = 0;
    // A count that grows whenever devices may have come or gone (a piano
    // plugged in, switched on or off), so that their list is worth reading
    // again; called on the frame loop, without waiting. A backend whose
    // devices never change answers 0.
    virtual u32 DeviceChanges() { return 0; }
};

// The devices of this machine: the ALSA sequencer's ports, and the built-in
// synthesizer as the last output device. Made on first use, kept for the run.
BG_MIDIOutputBackend& BG_SystemMIDIOutput();
BG_MIDIInputBackend& BG_SystemMIDIInput();
