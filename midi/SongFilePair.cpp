#include "midi/SongFilePair.h"

#include "midi/MIDIEventList.h"

void BG_SongFilePair::PrepareSong(const std::string& songPath, BG_StaffObjectArray& score)
{
    mSong.DeferPublishing();
    mSong.Write(songPath, score);
}

void BG_SongFilePair::PrepareMIDI(const std::string& midiPath, BG_StaffObjectArray& score)
{
    // The events are built before the file is begun, so a score that cannot
    // be converted leaves nothing behind.
    BG_MIDIEventList events;
    events.ReadScore(score);
    mMIDI.DeferPublishing();
    mMIDI.WriteEvents(midiPath, events);
}

void BG_SongFilePair::Write(const std::string& songPath, const std::string& midiPath, BG_StaffObjectArray& score)
{
    PrepareSong(songPath, score);
    PrepareMIDI(midiPath, score);
    PublishSong();
    PublishMIDI();
}
