// Plays the notes the learner does not play: the game says which notes should
// sound, and Flush sends only what changed, on the music box's own channel
// and instrument.
#pragma once

#include <array>

#include "base/Types.h"
#include "score/Note.h"

class BG_MusicBox {
public:
    struct NoteEntry {
        u32 mVelocity = 0;  // 0: the note should be silent
        u32 mChanged = 0;   // differs from what was last sent
        u32 mRestrike = 0;  // sounding; stop it before anything else is sent
    };

    // Answers 1 when the entry changed. A sounding note is not struck again.
    u32 SetSoundNote(u32 note, u32 velocity);
    void StopSoundNote(u32 note);
    // The same for a staff object's MIDI note.
    u32 SetSoundNote(const BG_Note& note, u32 velocity) { return SetSoundNote(note.mNote, velocity); }
    void StopSoundNote(const BG_Note& note) { StopSoundNote(note.mNote); }
    void Flush();
    void Reset();

    const NoteEntry& Entry(u32 note) const { return mNotes.at(note); }

    u32 mChannel = 2;
    u32 mProgram = 1;  // bright acoustic piano

private:
    std::array<NoteEntry, 128> mNotes{};
};
