// How a MIDI file is imported: which tracks, how the hands are found, and
// the names the song gets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Types.h"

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

// "1,3-4" as the numbers 1, 3 and 4 (from 1, at most 65535); an error
// names the option ("--tracks") and what it counts ("track").
std::vector<u32> BG_ParseNumberList(const std::string& text, const char* option, const char* what);
