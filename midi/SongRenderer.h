// A song played through the built-in synthesizer offline, as the game plays
// it in listen mode (the music box's channel and instrument, the game's own
// velocity), and written as a 16-bit stereo WAV file.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

class BG_StaffObjectArray;

struct BG_SoundingNote {
    u32 mStart;  // ms
    u32 mEnd;    // ms, when the note-off is sent
    u32 mPitch;
    bool operator==(const BG_SoundingNote&) const = default;
};

// The notes of a prepared score (after Rebuild) as they sound: a tie joins
// its notes into one. Ordered by start, then pitch.
std::vector<BG_SoundingNote> BG_SoundingNotes(const BG_StaffObjectArray& score);

struct BG_RenderResult {
    u32 mFrames = 0;
    u32 mSampleRate = 0;
};

// Raises BG_Error when there is nothing to play, no soundfont, or the file
// cannot be written; a failed file is removed, an existing one kept.
BG_RenderResult BG_RenderSongToWav(const BG_StaffObjectArray& score, const std::string& fileName);
BG_RenderResult BG_RenderNotesToWav(const std::vector<BG_SoundingNote>& notes, const std::string& fileName);
