// Turns a MusicXML score (.musicxml, .xml, or compressed .mxl) into a score
// of ours: the staves that are the hands, their notes at the exact places
// the divisions give (chords, voices merged, ties, triplets), clefs and
// octave marks, the first key, time signature and tempo, title and
// composer. The later stages are the MIDI import's (midi/import/): the
// measure limit, the keys struck again, the key, the spelling, the note
// values and the score builder. What the score cannot show or hold is
// counted in the report, not dropped silently.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "midi/musicxml/MusicXMLDocument.h"
#include "midi/musicxml/MusicXMLImportReport.h"

class BG_StaffObjectArray;

struct BG_MusicXMLImportOptions {
    std::vector<u32> mParts;  // part numbers from 1; empty: chosen by the import
    std::optional<std::string> mTitle;
    std::optional<std::string> mAuthor;
    std::string mFileTitle;  // the title when the score names none

    // Parses "1,3-4"; throws BG_Error otherwise.
    void SetParts(const std::string& text);
};

class BG_MusicXMLImport {
public:
    // The score holds at most this many measures (see OrganizeTacts).
    static constexpr u32 kMaxMeasures = 255;

    // Fills a score (cleared first), rebuilt and arranged, ready to play.
    static BG_MusicXMLImportReport Import(const BG_MusicXMLDocument& document, const BG_MusicXMLImportOptions& options,
                                          BG_StaffObjectArray& score);
    // The same from the bytes of a file.
    static BG_MusicXMLImportReport ImportBytes(std::string_view bytes, const BG_MusicXMLImportOptions& options,
                                               BG_StaffObjectArray& score);
    // Reads and imports a file; errors name the file. The file's stem is
    // the title when neither the options nor the score name one.
    static BG_MusicXMLImportReport ImportFile(const std::string& fileName, BG_MusicXMLImportOptions options,
                                              BG_StaffObjectArray& score);
    // The title and composer an import would give, without the import
    // (the library's lists); errors as ImportFile's reading.
    static void ReadDescription(const std::string& fileName, std::string& title, std::string& author);
    // True for names ending in .musicxml, .mxl or .xml, in any case.
    static bool IsMusicXMLFileName(const std::string& fileName);
};
