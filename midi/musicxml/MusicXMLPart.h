// One part of a MusicXML score read measure by measure: its notes with
// their staff, voice, spelling, stem and ties, placed exactly from the
// divisions (in thirds of a unit from the start of their measure); its
// clefs and octave marks; its key, time and tempo; how far each measure's
// music reaches; and a count of what a score of ours does not show.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "midi/import/NoteList.h"
#include "midi/musicxml/MusicXMLDocument.h"

struct BG_MusicXMLNote {
    u32 mMeasure = 0;  // index in the part
    double mStart = 0;  // thirds from the measure's start
    double mEnd = 0;
    u8 mPitch = 0;  // as it sounds
    u32 mStaff = 1;
    BG_ImportSpelling mSpelling = BG_ImportSpelling::ByKey;
    i8 mStem = -1;  // 1 up, 0 down, -1 not given
    bool mTieStart = false;
    bool mTieStop = false;
};

// A clef or an octave mark on a staff. Octave up: the notes sound an octave
// higher than written (8va).
struct BG_MusicXMLMark {
    enum Kind : u8 { kTrebleClef, kBassClef, kOctaveUp, kOctaveDown, kOctaveEnd };
    u32 mMeasure = 0;
    double mOffset = 0;  // thirds
    u32 mStaff = 1;
    Kind mKind = kTrebleClef;
};

struct BG_MusicXMLTime {
    u32 mBeats = 4;
    u32 mBeatType = 4;
    bool operator==(const BG_MusicXMLTime& other) const
    {
        return mBeats == other.mBeats && mBeatType == other.mBeatType;
    }
};

struct BG_MusicXMLPart {
    std::string mId;
    std::string mName;
    u32 mStaves = 1;
    bool mPercussion = false;
    std::vector<BG_MusicXMLNote> mNotes;
    std::vector<BG_MusicXMLMark> mMarks;
    // Per measure: how far its music reaches, and the length of the time
    // signature in force (0 before any), in thirds.
    std::vector<double> mExtents;
    std::vector<double> mMeterLengths;
    std::optional<int> mFifths;  // the first key signature; negative: flats
    bool mMinor = false;
    u32 mKeyChanges = 0;
    std::optional<BG_MusicXMLTime> mTime;  // the first time signature
    u32 mTimeChanges = 0;
    // The first tempo (quarter notes a minute) and where it stands.
    std::optional<double> mTempo;
    u32 mTempoMeasure = 0;
    double mTempoOffset = 0;
    u32 mTempoChanges = 0;
    // The measures that begin a system (a line of the printed page).
    std::vector<u32> mSystemStarts;
    u32 mVoicedMeasures = 0;  // measures with more than one voice on a staff
    u32 mOtherTuplets = 0;    // notes in tuplets that are not triplets
    u32 mCClefs = 0;          // shown as the treble or the bass clef
    u32 mWideOctaveMarks = 0;  // two octaves, shown as one
    u32 mRepeats = 0;
    u32 mVoltas = 0;
    std::map<std::string, u32> mNotShown;     // "grace notes": 3, "dynamics": 12 ...
    std::map<std::string, u32> mNotesLeftOut;  // reason: notes
};

class BG_MusicXMLPartReader {
public:
    // The most notes a file may hold, and measures a part.
    static constexpr u32 kMaxNotes = 500000;
    static constexpr u32 kMaxMeasures = 100000;

    // Reads a part (number from 1, for messages); notesSoFar counts the
    // notes of the parts before, against kMaxNotes. BG_Error names the
    // part and the measure of what is wrong.
    static BG_MusicXMLPart Read(const BG_MusicXMLPartNodes& nodes, u32 number, u32& notesSoFar);
};
