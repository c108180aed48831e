// Turns a Standard MIDI File into a score: picks the tracks that are the
// hands, quantises onsets and lengths to the grid the file suggests (with
// triplets where the notes lie on one), writes the lengths as note values
// with ties across bar lines and triplet brackets, gathers chords, fills
// each hand's silences with rests, and takes tempo, time and key signature
// (estimated from the notes when the file has none), title and author. What
// the score cannot hold is reported, not garbled. The work is done by the
// stages in midi/import/, one after the other over one note list.
#pragma once

#include <string>

#include "midi/MIDISequence.h"
#include "midi/import/MIDIImportOptions.h"
#include "midi/import/MIDIImportReport.h"

class BG_StaffObjectArray;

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
