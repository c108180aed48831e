// How the pitches of an import are written: which black keys are flats,
// and a chord's notes on lines of their own.
#pragma once

#include <set>
#include <vector>

#include "base/Types.h"
#include "midi/import/NoteList.h"

struct BG_SpelledNote {
    u8 mPitch = 0;
    u32 mFlat = 0;
};

class BG_Spelling {
public:
    // 1 where a black key is written as a flat: in a key with flats; with
    // no sharps or flats, the usual C#, Eb, F#, G#, Bb.
    static u32 FlatFor(u32 pitch, int sharps);
    // The notes of a chord, in the order given, on lines not taken yet
    // (takenLines holds the lines of the hand's notes struck at the same
    // moment, and gets these): white keys first, then each black key on
    // the line of its usual spelling, else of its other one, else it is
    // left out (Eb with E is written D#).
    static std::vector<BG_SpelledNote> SpellChord(const std::vector<u8>& pitches, int sharps,
                                                  std::set<u32>& takenLines);
    // The same with the spelling a file gives each note (one for each
    // pitch, or none: all by the key).
    static std::vector<BG_SpelledNote> SpellChord(const std::vector<u8>& pitches,
                                                  const std::vector<BG_ImportSpelling>& spellings, int sharps,
                                                  std::set<u32>& takenLines);
};
