// The notes of a song on their way into a score, and what the score takes
// besides them: title, author, tempo, meter and key. Each stage of an
// import reads the list and fills in its part (hands, grid, lengths, key),
// and the score builder turns it into staff objects, so an import of any
// file format only has to make the list.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Types.h"

// Positions and lengths are counted in thirds of the score's duration unit,
// so that straight and triplet grids are both whole numbers: a quarter note
// (16 units) is 48.
constexpr i64 kThirds = 3;
constexpr i64 kBeatWindow = 16 * kThirds;

// The hands, as the score's hand flag.
constexpr u32 kRightHand = 0;
constexpr u32 kLeftHand = 1;

// The note values a chord may have, longest first, in units.
constexpr u32 kNoteValues[] = {96, 64, 48, 32, 24, 16, 12, 8, 6, 4, 3, 2, 1};

// The grid of a beat window where none was chosen: sixteenths.
constexpr i64 kSixteenthStep = 12;

// A grid step (thirds) that divides a beat in three.
inline bool BG_IsTripletStep(i64 step) { return step % kThirds != 0; }

// "C4", "F#3": sharps for C#, F# and G#, flats for Eb and Bb.
std::string BG_PitchName(u32 pitch);
const char* BG_PitchClassName(u32 pitchClass);

// A text of at most 255 bytes (what a song file holds), cut between UTF-8
// characters.
std::string BG_FitSongText(std::string text);

// How a black key is written: as the key signature suggests, or as the
// file says.
enum class BG_ImportSpelling : u8 { ByKey, Sharp, Flat };

struct BG_ImportNote {
    double mStart = 0;  // thirds, as played
    double mEnd = 0;
    i64 mQStart = 0;  // thirds, on the grid
    i64 mQEnd = 0;
    u8 mPitch = 0;
    u32 mHand = kRightHand;
    bool mDropped = false;
    // The end lies close to a grid point: a written length, not a key let
    // go a little early.
    bool mEndOnGrid = true;
    BG_ImportSpelling mSpelling = BG_ImportSpelling::ByKey;
    // The stem as the file draws it: 1 up, 0 down, -1 chosen by the score.
    i8 mStem = -1;
};

// What a staff shows besides the notes: a change to the other clef, or the
// beginning or end of an octave mark (up: the notes sound an octave higher
// than written).
struct BG_ImportMark {
    enum Kind : u8 { kClefChange, kOctaveUp, kOctaveDown, kOctaveEnd };
    i64 mPosition = 0;  // thirds
    u32 mHand = kRightHand;
    Kind mKind = kClefChange;
};

// The measure of the score and the beat windows that lie in it: a beat
// window is a quarter note, or what is left of the measure after the last
// whole quarter.
struct BG_ImportMeter {
    u32 mBeats = 4;
    u32 mBeat = 16;                // units
    i64 mMeasure = 64 * kThirds;  // thirds

    i64 MeasureStart(i64 position) const { return position / mMeasure * mMeasure; }
    // The beat window that holds a position: its start and length.
    std::pair<i64, i64> Window(i64 position) const;
};

struct BG_NoteList {
    std::string mTitle;
    std::string mAuthor;
    u32 mTimeCompression = 1;  // milliseconds per unit
    BG_ImportMeter mMeter;
    int mSharps = 0;  // the key signature; negative: flats
    std::vector<BG_ImportNote> mNotes;
    std::vector<BG_ImportMark> mMarks;
    // Per hand: the grid step (thirds) of each beat window, by the
    // window's start. Beats on a triplet grid get triplet brackets.
    std::unordered_map<i64, i64> mSteps[2];
    i64 mEnd = 0;  // the end of the last measure (thirds)
    u32 mShownMeasures = 2;  // on one page of the score

    // The grid step of the beat window that holds a position.
    i64 StepAt(i64 position, u32 hand) const;
    // Notes not dropped by a stage.
    u32 KeptNotes() const;
};
