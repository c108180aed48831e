// What the driver's "state" command reports: the game's side (read through
// the game's adapter), then the MIDI messages and the boxes since the last
// report, written as one JSON object on one line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/Types.h"

struct BG_ScriptDueNote {
    u32 mPitch = 0;
    bool mLeftHand = false;
    u32 mTime = 0;    // ms
    float mPos = 0;   // position within its due state, 0 to 1
    float mHold = 0;  // the hold point, a position within the due state
    bool mDone = false;
    bool mHeld = false;
    bool mFailed = false;
    bool mAutomatic = false;
    bool mVisible = false;
};

// The end panel as it is shown.
struct BG_ScriptPanel {
    u32 mRight = 0;
    u32 mTotal = 0;
    u32 mFailures = 0;
    u32 mAccuracy = 0;  // percent
    // The best play of the song with these hands as the panel shows it
    // ("17/17 both hands at 100%"); none before the first.
    std::optional<std::string> mBest;
    bool mNewBest = false;
    // The panel's further lines.
    std::vector<std::string> mLines;
};

struct BG_ScriptGameState {
    u32 mTime = 0;
    bool mStopped = false;
    bool mFinished = false;
    u32 mLevel = 0;  // 1-6 as the keys; 0 for a game without levels
    u32 mHand = 0;
    std::string mRight;
    std::string mTotal;
    u32 mSuccesses = 0;
    u32 mFailures = 0;
    double mWatch = 0;  // seconds
    bool mHelp = false;
    u32 mHelpPage = 0;  // the page of the help shown, 1 or 2; 0 while it is not
    bool mLibrary = false;
    // While the browser is shown: the captions of its current book's songs.
    std::vector<std::string> mCaptions;
    // Beside each caption: the song's best result, or an empty text.
    std::vector<std::string> mSongNotes;
    // And its hands, notes and length ("both hands, 42 notes, 1:05"), or "".
    std::vector<std::string> mSongDetails;
    std::string mBook;
    std::string mSong;
    u32 mStart = 0;
    u32 mEnd = 0;
    u32 mSpeed = 100;  // percent of the song's tempo
    bool mMetronome = false;
    bool mCountIn = false;
    std::optional<BG_ScriptPanel> mPanel;  // none while it is not shown
    bool mLoop = false;  // the played range loops (Ctrl+L, T)
    u32 mPasses = 0;     // the loop's passes played to their end
    bool mComputerPiano = false;    // the computer keyboard plays as a piano (Tab)
    bool mOnscreenKeyboard = false;  // the piano keyboard on screen is shown (K)
    std::string mNotice;             // the notice on screen, or ""
    std::vector<BG_ScriptDueNote> mDue;
};

struct BG_ScriptBox {
    std::string mCaption;
    std::string mText;
};

struct BG_ScriptReport {
    BG_ScriptGameState mGame;
    u32 mClock = 0;  // the driver's virtual time, ms since the start
    std::vector<std::array<u32, 3>> mMidi;
    std::vector<BG_ScriptBox> mBoxes;
};

// One line, no line break. Text that is not UTF-8 is written with
// replacement characters rather than refused.
std::string BG_ScriptReportJson(const BG_ScriptReport& report);
