#include "midi/MusicBox.h"

#include "base/Error.h"
#include "midi/MIDI.h"

u32 BG_MusicBox::SetSoundNote(u32 note, u32 velocity)
{
    if (note > 127) {
        throw BG_Error("BG_MusicBox::SetSoundNote:/n Note is out of range");
    }
    NoteEntry& entry = mNotes[note];
    if (entry.mVelocity != 0) {
        if (velocity != 0) {
            return 0;
        }
        entry.mChanged = 1;
        entry.mVelocity = 0;
        entry.mRestrike = 1;
        return 1;
    }
    if (velocity == 0) {
        return 0;
    }
    entry.mChanged = 1;
    entry.mVelocity = velocity;
    return 1;
}

void BG_MusicBox::StopSoundNote(u32 note)
{
    if (note > 127) {
        throw BG_Error("BG_MusicBox::StopSoundNote:/n Note is out of range");
    }
    NoteEntry& entry = mNotes[note];
    if (entry.mVelocity != 0) {
        entry.mChanged = 1;
        entry.mVelocity = 0;
        entry.mRestrike = 1;
    }
}

void BG_MusicBox::Flush()
{
    BG_MIDIOutput& output = BG_MIDI::Output();
    for (u32 k = 0; k < 128; ++k) {
        NoteEntry& entry = mNotes[k];
        if (entry.mChanged == 0) {
            continue;
        }
        entry.mChanged = 0;
        if (entry.mRestrike) {
            entry.mRestrike = 0;
            output.StopPlayNote(mChannel, k, 64);
            if (entry.mVelocity != 0) {
                output.PlayNote(mChannel, k, entry.mVelocity);
            }
        } else if (entry.mVelocity != 0) {
            output.PlayNote(mChannel, k, entry.mVelocity);
        } else {
            output.StopPlayNote(mChannel, k, 64);
        }
    }
}

void BG_MusicBox::Reset()
{
    BG_MIDIOutput& output = BG_MIDI::Output();
    output.SetProgram(mChannel, mProgram);
    for (u32 k = 0; k < 128; ++k) {
        NoteEntry& entry = mNotes[k];
        // A note waiting for its restrike is still sounding: stop it too,
        // or it would hang until the next song.
        const bool sounding = (entry.mChanged == 0 && entry.mVelocity != 0) || entry.mRestrike != 0;
        if (sounding) {
            output.StopPlayNote(mChannel, k, 64);
        }
        entry.mRestrike = 0;
        entry.mChanged = 0;
        entry.mVelocity = 0;
    }
}
