// A record of the learner's progress kept as lines of text below a header
// line in the user's data folder: lines are only ever added at the end, each
// addition in one write under an exclusive lock and put on disk, so that two
// games writing at once and a crash in the middle of a write leave every
// earlier line whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

class BG_RecordFile {
public:
    BG_RecordFile(std::filesystem::path file, std::string header) : mFile(std::move(file)), mHeader(std::move(header))
    {
    }

    // Tarnwickhold/Clavorune/NAME in the user's data folder; empty when
    // there is no home folder.
    static std::filesystem::path InDataFolder(const char* name);

    // Adds lines (each ending in a line break) at the end in a single write,
    // the header first into an empty file. A line left unfinished by a
    // crash is closed first, so the new ones stand whole (the reader then
    // skips the cut one). Answers false with the reason in why.
    bool Append(const std::string& lines, std::string* why = nullptr) const;
    // The whole file; a missing file (or no home folder) is an empty record.
    // False with the reason when the file is there but cannot be read.
    bool ReadAll(std::string& bytes, std::string* why = nullptr) const;

    // A text as one field of a line: backslash, tab, line feed and carriage
    // return written as \\, \t, \n and \r, and read back.
    static std::string EscapeField(std::string_view text);
    static std::string UnescapeField(std::string_view field);

    const std::filesystem::path& File() const { return mFile; }
    const std::string& Header() const { return mHeader; }

private:
    std::filesystem::path mFile;
    std::string mHeader;
};
