// What the song browser tells of a song beside its caption: the hands it
// has, the notes to play with both hands and how long it lasts at its own
// tempo. Finding out opens the whole song, so the browser asks only for the
// songs of the book it shows.
#pragma once

#include <string>

#include "base/Types.h"

struct BG_SongFacts {
    bool mRightHand = false;
    bool mLeftHand = false;
    u32 mNotes = 0;
    u32 mLengthMs = 0;
};

// The facts of the song file, opened as the game opens it; false when it
// does not open.
bool BG_ReadSongFacts(const std::string& path, BG_SongFacts& facts);
// "right hand, 17 notes, 0:23" ("both hands", "left hand").
std::string BG_SongFactsText(const BG_SongFacts& facts);
