// What a Standard MIDI File holds, as read: the notes of each track with
// their times in ticks, the names, and the tempo, time and key maps. The
// reader (BG_MIDIFileReader) fills it; the import (BG_MIDIImport) turns it
// into a score.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/Types.h"

struct BG_MIDINote {
    u64 mStart = 0;  // ticks
    u64 mEnd = 0;
    u8 mPitch = 0;
    u8 mVelocity = 0;
    u8 mChannel = 0;  // 0 to 15; 9 is percussion
};

struct BG_MIDITrack {
    std::string mName;  // the first track name, if any
    // Names given to a channel by a channel-prefix meta event followed by a
    // track or instrument name.
    std::array<std::string, 16> mChannelNames;
    std::vector<BG_MIDINote> mNotes;  // in the order they began
    // The General MIDI program (0 to 127) of each channel's notes in this
    // track: the last set before its first note, else the first set after.
    static constexpr int kNoProgram = -1;
    std::array<int, 16> mPrograms = [] {
        std::array<int, 16> programs{};
        programs.fill(kNoProgram);
        return programs;
    }();
    u32 mStrayNoteOffs = 0;  // note-offs with no note sounding
    u32 mUnendedNotes = 0;   // notes still sounding at the end of the track
};

struct BG_MIDITempo {
    u64 mTick = 0;
    u32 mMicrosecondsPerQuarter = 500000;
};

struct BG_MIDITimeSignature {
    u64 mTick = 0;
    u32 mNumerator = 4;
    u32 mDenominatorPower = 2;  // the denominator is 2 to this power
    u32 mClocksPerClick = 24;   // MIDI clocks (24 a quarter) per metronome click
};

struct BG_MIDIKeySignature {
    u64 mTick = 0;
    int mSharps = 0;  // negative: flats
    bool mMinor = false;
};

struct BG_MIDISequence {
    u32 mFormat = 0;
    u32 mDivision = 96;  // ticks per quarter note
    std::vector<BG_MIDITrack> mTracks;
    // Each in time order (events of one tick in file order).
    std::vector<BG_MIDITempo> mTempos;
    std::vector<BG_MIDITimeSignature> mTimeSignatures;
    std::vector<BG_MIDIKeySignature> mKeySignatures;
    std::string mCopyright;  // the first copyright notice
};
