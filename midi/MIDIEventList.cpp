#include "midi/MIDIEventList.h"

#include "base/Error.h"
#include "midi/MIDIFile.h"
#include "base/Format.h"

BG_MIDIEvent& BG_MIDIEventList::AddEvent(u32 time, u8 status, std::unique_ptr<BG_MIDIMessageData> data)
{
    auto place = mEvents.end();
    while (place != mEvents.begin() && (place - 1)->mTime > time) --place;
    return *mEvents.emplace(place, time, status, std::move(data));
}

BG_MIDIEvent& BG_MIDIEventList::AddNoteOn(u32 time, u32 pitch, u32 velocity, u8 channel)
{
    return AddEvent(time, kNoteOn | (channel & 15), std::make_unique<BG_MIDIMessageDataNote>(1, pitch, velocity));
}

BG_MIDIEvent& BG_MIDIEventList::AddNoteOff(u32 time, u32 pitch, u32 velocity, u8 channel)
{
    return AddEvent(time, kNoteOff | (channel & 15), std::make_unique<BG_MIDIMessageDataNote>(0, pitch, velocity));
}

BG_MIDIEvent& BG_MIDIEventList::AddProgramChange(u32 time, u32 program, u8 channel)
{
    return AddEvent(time, kProgramChange | (channel & 15), std::make_unique<BG_MIDIMessageData>(static_cast<u8>(program)));
}

BG_MIDIEvent& BG_MIDIEventList::AddNotice(u32 time, const std::string& text)
{
    return AddEvent(time, kMeta, std::make_unique<BG_MIDIMessageDataMeta>(kMetaNotice, text));
}

BG_MIDIEvent& BG_MIDIEventList::AddTrackName(u32 time, const std::string& text)
{
    return AddEvent(time, kMeta, std::make_unique<BG_MIDIMessageDataMeta>(kMetaTrackName, text));
}

BG_MIDIEvent& BG_MIDIEventList::AddEndOfTrack(u32 time)
{
    return AddEvent(time, kMeta, std::make_unique<BG_MIDIMessageDataMeta>(kMetaEndOfTrack));
}

BG_MIDIEvent& BG_MIDIEventList::AddTempo(u32 time, u32 microsecondsPerQuarter)
{
    const char bytes[3] = {char(microsecondsPerQuarter >> 16), char(microsecondsPerQuarter >> 8),
                           char(microsecondsPerQuarter)};
    return AddEvent(time, kMeta, std::make_unique<BG_MIDIMessageDataMeta>(kMetaTempo, std::string(bytes, 3)));
}

BG_MIDIEvent& BG_MIDIEventList::AddTimeSignature(u32 time, u32 numerator, u32 denominatorPower, u32 clocksPerClick)
{
    const char bytes[4] = {char(numerator), char(denominatorPower), char(clocksPerClick), 8};
    return AddEvent(time, kMeta, std::make_unique<BG_MIDIMessageDataMeta>(kMetaTimeSignature, std::string(bytes, 4)));
}

BG_MIDIEvent& BG_MIDIEventList::AddKeySignature(u32 time, int sharps)
{
    const char bytes[2] = {char(static_cast<i8>(sharps)), 0};
    return AddEvent(time, kMeta, std::make_unique<BG_MIDIMessageDataMeta>(kMetaKeySignature, std::string(bytes, 2)));
}

void BG_MIDIEventList::AddChannelName(u32 time, u8 channel, const std::string& name)
{
    AddEvent(time, kMeta, std::make_unique<BG_MIDIMessageDataMeta>(kMetaChannelPrefix, std::string(1, char(channel))));
    AddEvent(time, kMeta, std::make_unique<BG_MIDIMessageDataMeta>(kMetaInstrumentName, name));
}

void BG_MIDIEventList::Write(BG_MIDIFile& file) const
{
    if (mEvents.empty()) throw BG_Error("No MIDI events to write");
    u32 written = 0;
    u32 previous = 0;
    try {
        for (const BG_MIDIEvent& event : mEvents) {
            file.WriteVarLen(event.mTime - previous);
            event.mMessage.Write(file);
            previous = event.mTime;
            ++written;
        }
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error write MIDI file after event %u :\n %s", written, error.c_str()));
    }
}
