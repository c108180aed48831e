// The computer keyboard as a piano. Two rows of keys are laid out as piano
// keys: from Z the lower row (white keys Z X C V B N M , . /, black keys on
// the row above them) plays C3 to E4, from Q the upper row (white keys Q to
// ], black keys on the digits and =) plays C4 to G5; PageDown and PageUp move
// both rows by octaves. While it is on, every letter, digit, - and = is the
// piano's (the game's commands on those keys rest) except K, which shows and
// hides the keyboard on screen; Tab switches it on and off, Esc off. A key
// with Ctrl held stays a command. It only decides: the game strikes and lets
// go the notes it answers.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/Types.h"

class BG_ComputerPiano {
public:
    static constexpr u32 kNoNote = 0xFFFFFFFF;
    static constexpr u32 kVelocity = 90;
    // Both rows stay within the piano's keys 21 to 108: C1 to G7 at most.
    static constexpr int kLowestOctave = -2;
    static constexpr int kHighestOctave = 2;

    struct Answer {
        bool mTaken = false;        // the key does nothing else
        u32 mStrike = kNoNote;      // a note to strike
        u32 mRelease = kNoNote;     // a note to let go
        bool mSwitched = false;     // turned on or off
        bool mMoved = false;        // the rows moved by an octave
        bool mRests = false;        // taken only so that its command rests
    };

    // A key message went down (never the keyboard's repeat); ctrl: Ctrl is
    // held with it.
    Answer KeyDown(u32 virtualKey, bool ctrl);
    // A key went up: the note it struck is let go, whether or not the piano
    // is still on.
    Answer KeyUp(u32 virtualKey);
    // The notes struck and not let go yet, forgotten (the piano turned off,
    // the game losing the focus).
    std::vector<u32> ReleaseAll();

    bool On() const { return mOn; }
    // Also lets go of nothing: the caller releases what ReleaseAll answers.
    void SetOn(bool on) { mOn = on; }
    int Octave() const { return mOctave; }

    // The note a key plays with the rows where they are, or kNoNote.
    u32 PitchOf(u32 virtualKey) const;
    // The keys that play the note now, as printed on them ("Q", ","): none,
    // one, or two where the rows overlap (the lower row's first).
    std::vector<std::string> LettersOf(u32 pitch) const;
    // The lowest and the highest note the rows play now.
    u32 LowestPitch() const;
    u32 HighestPitch() const;

private:
    Answer Switch(bool on);
    Answer Move(int octaves);

    bool mOn = false;
    int mOctave = 0;
    // The note each key struck, kNoNote while it is up.
    std::array<u32, 256> mStruck = MakeUnstruck();

    static std::array<u32, 256> MakeUnstruck();
};
