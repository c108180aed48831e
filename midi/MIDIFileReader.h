// Reads a Standard MIDI File of format 0 or 1 into a BG_MIDISequence.
// Running status (carried across meta and system-exclusive events, as
// files rely on), meta and system-exclusive events are handled; a note-on
// with velocity 0 ends a note; overlapping notes of one pitch and channel
// are paired first in, first out; notes still sounding when their track
// ends are ended there. Anything malformed fails with the byte offset and
// the reason, before a score is touched.
#pragma once

#include <string>
#include <string_view>

#include "midi/MIDISequence.h"

class BG_MIDIFileReader {
public:
    // Files beyond this size are refused before they are read.
    static constexpr u64 kMaxFileSize = 16u << 20;
    // More tracks than this are taken for a corrupt header.
    static constexpr u32 kMaxTracks = 1024;

    // "Error read MIDI file NAME:\n at offset N: reason".
    static BG_MIDISequence ReadFile(const std::string& fileName);
    // "at offset N: reason".
    static BG_MIDISequence ReadBytes(std::string_view bytes);
};
