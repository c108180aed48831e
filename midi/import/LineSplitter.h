// The hands of a song that has no piano part for them, taken from the music
// of all its parts together: the tune line (the highest note struck at each
// onset) is the right hand's, the bass line (the lowest) the left hand's.
// The notes struck between them join the nearer line's hand while they lie
// within its reach, and a hand plays at most four notes at once, keeping
// its outer notes; the rest is left out. Notes struck together over a
// left-hand note held from before, more than an octave below them, are all
// the right hand's (the bass goes on). A note struck alone goes to the
// line it continues: the right hand over a held lower note, the left under
// a held higher one, else the hand whose line it lies nearer (the right
// hand's unless it is more than a minor third nearer the left's: the right
// hand plays the tune), else the hand that played last within an octave of
// it, else the right hand from a fourth below the split pitch up. Each hand lets go
// of its notes where it strikes the next ones.
#pragma once

#include <span>
#include <vector>

#include "midi/import/NoteList.h"

// What became of the notes of one stream.
struct BG_LineSplit {
    u32 mOutOfReach = 0;  // between the lines, beyond a hand's reach
    u32 mTooMany = 0;     // more notes at once than a hand plays
};

class BG_LineSplitter {
public:
    // A hand's chord spans at most an octave and a half, of four notes.
    static constexpr int kReach = 18;
    static constexpr std::size_t kMostNotes = 4;

    // Sets the hand of every note from its played start, end and pitch,
    // shortens notes to their hand's next onset, and marks those left out
    // as dropped.
    static BG_LineSplit Split(std::span<BG_ImportNote> notes, u32 split);

    // How much of the tune line and of the bass line (0 to 1 each) the notes
    // marked in `counted` strike, a line's note counted where such a note
    // of its pitch is struck with it.
    struct Shares {
        double mTune = 0;
        double mBass = 0;
    };
    static Shares LineShares(std::span<const BG_ImportNote> notes, const std::vector<bool>& counted);

    // The notes struck together (within a 48th of a quarter of the first),
    // as indices into the notes, each onset's from low to high pitch.
    static std::vector<std::vector<std::size_t>> Onsets(std::span<const BG_ImportNote> notes);
};
