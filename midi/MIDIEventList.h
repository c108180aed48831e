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
    static constexpr u8 kMetaEndOfTrack = 0x2F;
    static constexpr u32 kVelocity = 64;

    void Clear() { mEvents.clear(); }

    // Inserts after the last event whose time is not greater, so events of
    // one time keep the order in which they were added. The reference is
    // good until the next event is added.
    BG_MIDIEvent& AddEvent(u32 time, u8 status, std::unique_ptr<BG_MIDIMessageData> data);
    BG_MIDIEvent& AddNoteOn(u32 time, u32 pitch, u32 velocity);
    BG_MIDIEvent& AddNoteOff(u32 time, u32 pitch, u32 velocity);
    BG_MIDIEvent& AddProgramChange(u32 time, u32 program);
    BG_MIDIEvent& AddNotice(u32 time, const std::string& text);
    BG_MIDIEvent& AddTrackName(u32 time, const std::string& text);
    BG_MIDIEvent& AddEndOfTrack(u32 time);

    // The events of a timed score: notice (the author), track name
    // ("author, title"), program 0, the notes, end of track.
    void ReadScore(BG_StaffObjectArray& score);
    void Write(BG_MIDIFile& file) const;

    std::size_t Size() const { return mEvents.size(); }
    const BG_MIDIEvent& operator[](std::size_t index) const { return mEvents[index]; }

    // Held by value: a song has tens of thousands of events.
    std::vector<BG_MIDIEvent> mEvents;
};
