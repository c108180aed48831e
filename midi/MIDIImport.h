// Turns a Standard MIDI File into a score: picks the tracks that are the
// hands, quantises onsets and lengths to the grid the file suggests (with
// triplets where the notes lie on one), writes the lengths as note values
// with ties across bar lines and triplet brackets, gathers chords, fills
// each hand's silences with rests, and takes tempo, time and key signature
// (estimated from the notes when the file has none), title and author. What
// the score cannot hold is reported, not garbled.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "midi/MIDISequence.h"

class BG_StaffObjectArray;

struct BG_MIDIImportOptions {
    enum class Hands { Auto, Tracks, Channels, Split };
    Hands mHands = Hands::Auto;
    u32 mSplitPitch = 60;
    std::vector<u32> mTracks;  // track numbers from 1; empty: chosen by the import
    std::optional<std::string> mTitle;
    std::optional<std::string> mAuthor;
    std::string mFileTitle;  // the title when the file names none

    // Parses "auto", "tracks", "channels" or "split=PITCH" (a number or a
    // name such as C4 or F#3); throws BG_Error otherwise.
    void SetHands(const std::string& text);
    // Parses "1,3-4"; throws BG_Error otherwise.
    void SetTracks(const std::string& text);
};

// What the import made of a file, for `clavorune-song info`.
struct BG_MIDIImportReport {
    struct Part {
        u32 mTrack = 0;  // from 1
        u32 mChannel = 0;  // from 1
        std::string mName;
        u32 mNotes = 0;
        std::string mUse;  // "right hand", "left hand", "split at C4", "left out: ..."
    };

    u32 mFormat = 0;
    u32 mDivision = 0;
    u32 mTrackCount = 0;
    std::vector<Part> mParts;
    u32 mMicrosecondsPerQuarter = 500000;
    u32 mTimeCompression = 0;
    std::string mTimeSignature;
    std::string mKey;
    std::map<std::string, u32> mGrid;  // grid name: beats quantised to it
    u32 mNotesKept = 0;
    std::map<std::string, u32> mNotesDropped;  // reason: count
    u32 mMeasures = 0;
    u32 mStrayNoteOffs = 0;  // note-offs with no note sounding
    u32 mUnendedNotes = 0;   // notes ended with their track
    std::string mTitle;
    std::string mAuthor;
    std::vector<std::string> mNotices;  // what the score cannot hold

    void Print(std::ostream& out) const;
};

class BG_MIDIImport {
public:
    // The score holds at most this many measures (see OrganizeTacts).
    static constexpr u32 kMaxMeasures = 255;

    // Fills a score (cleared first), rebuilt and arranged, ready to play.
    static BG_MIDIImportReport Import(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options,
                                      BG_StaffObjectArray& score);
    // Reads and imports a file; errors name the file. The file's stem is the
    // title when neither the options nor the file name one.
    static BG_MIDIImportReport ImportFile(const std::string& fileName, BG_MIDIImportOptions options,
                                          BG_StaffObjectArray& score);
    // The title and author an import of the file would give, without the
    // import (the library's lists); errors as ImportFile's reading.
    static void ReadDescription(const std::string& fileName, std::string& title, std::string& author);
    // The title and author of a read file.
    static std::string TitleOf(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options);
    static std::string AuthorOf(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options);
    // True for names ending in .mid or .midi, in any case.
    static bool IsMIDIFileName(const std::string& fileName);
    // The name without its folder and its extension.
    static std::string FileTitleOf(const std::string& fileName);
};
