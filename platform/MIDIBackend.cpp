#include "platform/MIDIBackend.h"

u32 BG_MIDIResultText(u32 code, std::string& text)
{
    switch (code) {
    case BG_MIDIResult::NoError: text = "The operation completed successfully."; break;
    case BG_MIDIResult::Error: text = "The MIDI system reported an unspecified error."; break;
    case BG_MIDIResult::BadDeviceId: text = "The MIDI device is not present (it may have been unplugged)."; break;
    case BG_MIDIResult::Allocated: text = "The MIDI device is already in use."; break;
    case BG_MIDIResult::InvalidHandle: text = "The MIDI device is not open."; break;
    case BG_MIDIResult::NoDriver: text = "No driver for the MIDI device or its sound output is available."; break;
    case BG_MIDIResult::NoMemory: text = "Not enough memory for the MIDI device."; break;
    default: return BG_MIDIResult::BadErrorNumber;
    }
    return BG_MIDIResult::NoError;
}

std::string BG_CutUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}
