// The events of one track, kept in time order, and the conversion of a
// timed score into them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midi/MIDIEvent.h"

class BG_StaffObjectArray;

class BG_MIDIEventList {
public:
    static constexpr u8 kNoteOn = 0x90;
    static constexpr u8 kNoteOff = 0x80;
    static constexpr u8 kProgramChange = 0xC0;
    static constexpr u8 kMeta = 0xFF;
    static constexpr u8 kMetaNotice = 0x02;
    static constexpr u8 kMetaTrackName = 0x03;
    static constexpr u8 kMetaInstrumentName = 0x04;
    static constexpr u8 kMetaChannelPrefix = 0x20;
    static constexpr u8 kMetaEndOfTrack = 0x2F;
    static constexpr u8 kMetaTempo = 0x51;
    static constexpr u8 kMetaTimeSignature = 0x58;
    static constexpr u8 kMetaKeySignature = 0x59;
    // The hands of an exported score play on these channels.
    static constexpr u8 kRightChannel = 0;
    static constexpr u8 kLeftChannel = 1;
    static constexpr u32 kVelocity = 64;

    void Clear() { mEvents.clear(); }

    // Inserts after the last event whose time is not greater, so events of
    // one time keep the order in which they were added. The reference is
    // good until the next event is added.
    BG_MIDIEvent& AddEvent(u32 time, u8 status, std::unique_ptr<BG_MIDIMessageData> data);
    BG_MIDIEvent& AddNoteOn(u32 time, u32 pitch, u32 velocity, u8 channel = 0);
    BG_MIDIEvent& AddNoteOff(u32 time, u32 pitch, u32 velocity, u8 channel = 0);
    BG_MIDIEvent& AddProgramChange(u32 time, u32 program, u8 channel = 0);
    BG_MIDIEvent& AddNotice(u32 time, const std::string& text);
    BG_MIDIEvent& AddTrackName(u32 time, const std::string& text);
    BG_MIDIEvent& AddEndOfTrack(u32 time);
    BG_MIDIEvent& AddTempo(u32 time, u32 microsecondsPerQuarter);
    BG_MIDIEvent& AddTimeSignature(u32 time, u32 numerator, u32 denominatorPower, u32 clocksPerClick);
    BG_MIDIEvent& AddKeySignature(u32 time, int sharps);
    // A channel-prefix event and an instrument name for that channel.
    void AddChannelName(u32 time, u8 channel, const std::string& name);

    // The events of a timed score: notice (the author), track name
    // ("author, title"), program 0 on both hands' channels, tempo, time
    // and key signature, the names of the hands' channels, the notes (the
    // right hand on the first channel, the left on the second), end of
    // track. Times are the score's milliseconds; the division is chosen
    // so that a quarter note is as many ticks as it lasts milliseconds.
    void ReadScore(BG_StaffObjectArray& score);
    void Write(BG_MIDIFile& file) const;

    // Ticks per quarter note for the file's header.
    u16 mDivision = 496;

    std::size_t Size() const { return mEvents.size(); }
    const BG_MIDIEvent& operator[](std::size_t index) const { return mEvents[index]; }

    // Held by value: a song has tens of thousands of events.
    std::vector<BG_MIDIEvent> mEvents;
};
