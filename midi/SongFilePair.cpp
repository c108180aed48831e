#include "midi/SongFilePair.h"

#include "base/Error.h"
#include "base/Format.h"
#include "midi/MIDIEventList.h"
#include "platform/FileIO.h"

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
    mMIDIPath = midiPath;
}

void BG_SongFilePair::PublishSong()
{
    std::string why;
    if (!mMIDIPath.empty() && !BG_RemoveFileDurably(mMIDIPath, &why)) {
        throw BG_Error(BG_Format("Error to save file %s: the MIDI file of the song before cannot be removed: %s",
                                 mMIDIPath.c_str(), why.c_str()));
    }
    mSong.Publish();
}

void BG_SongFilePair::Write(const std::string& songPath, const std::string& midiPath, BG_StaffObjectArray& score)
{
    PrepareSong(songPath, score);
    PrepareMIDI(midiPath, score);
    PublishSong();
    PublishMIDI();
}
