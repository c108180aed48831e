// Random notes for exercises that are not songs: a pitch from a range of
// staff lines (white keys, optionally thinned out by a line pattern), a
// second value from a plain range of numbers, and a fair coin for the
// spelling of each.
#pragma once

#include "play/Random.h"
#include "score/MusicNote.h"

// Both ends inclusive. Patterns: 0 every white key, 1 odd lines, 2 even
// lines, 3 an odd number of lines above the lowest, 4 lines 2, 5, 8, ...
// above the lowest; any other pattern adds nothing.
struct BG_NoteRange {
    u32 mLow = 60;
    u32 mHigh = 60;
    u32 mWeight = 1;
    u32 mWhiteKeysOnly = 1;
    u32 mPattern = 0;
};

class BG_NoteGenerator {
public:
    explicit BG_NoteGenerator(BG_PseudoRandom* source = &gPseudoRandom);
    virtual ~BG_NoteGenerator() = default;

    // The line range runs from the white key of firstLine to that of lastLine.
    void SetLineRandom(u32 firstLine, u32 lastLine, u32 pattern);
    void SetNameNoteRandom(u32 low, u32 high);
    // Refills both choices from their ranges.
    virtual void Build();
    // A random pitch and spelling, mLife, mDuration, a random second pitch
    // and spelling, the hand mLeft; the note's held, done and failed flags
    // are cleared.
    void GenerateNote(BG_StaffNote& note);
    // Every choice, coins included, draws from source from now on.
    void SetRandomSource(BG_PseudoRandom* source);

    static u32 WhiteKeyOfLine(u32 line);

    BG_Random mLineChoice;
    BG_Random mNameChoice;
    BG_Random mFlatCoin;
    BG_Random mSecondFlatCoin;
    BG_NoteRange mLineRange;
    BG_NoteRange mNameRange;
    u32 mLife = 1;
    u32 mDuration = 1;
    u32 mLeft = 0;

private:
    static void Fill(BG_Random& choice, const BG_NoteRange& range);
};
