// A record of the learner's progress kept as lines of text below a header
// line in the user's data folder: lines are only ever added at the end, each
// addition in one write under an exclusive lock and put on disk, so that two
// games writing at once and a crash in the middle of a write leave every
// earlier line whole.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Where the columns a reader knows stand in the lines of a record, as the
// header line names them: a file of a later version, with more columns or
// with the same ones in another order, still reads.
class BG_RecordLayout {
public:
    // More fields than a header of a later version would plausibly add.
    static constexpr std::size_t kMostFields = 64;
    // The fields of one line; the caller's, so that no line pays for making them.
    using Fields = std::array<std::string_view, kMostFields>;

    // The columns as this version writes them, in their order.
    explicit BG_RecordLayout(std::vector<std::string_view> names);

    // Whether a first line is a header: one of its fields is the first
    // column's name, which no line of a record holds.
    bool IsHeader(std::string_view line) const;
    // The places of the columns from a header line; false, and the layout
    // as it was, when the header lacks one of them.
    bool ReadHeader(std::string_view line);
    // Splits a line at its tabs (a "\r" at its end dropped); false when it
    // has not as many fields as the header.
    bool Split(std::string_view line, Fields& fields) const;
    // Splits at the tabs alone; false when there are more fields than
    // kMostFields. The fields are short: one pass over the bytes beats a
    // search per field.
    static bool SplitAtTabs(std::string_view line, Fields& fields, std::size_t& count);
    // Whether the lines hold the columns as this version writes them, and no more.
    bool AsWritten() const;
    // The field of a column, by its place among the names.
    std::string_view Field(const Fields& fields, std::size_t column) const { return fields[mIndex[column]]; }

private:
    std::vector<std::string_view> mNames;
    std::vector<std::size_t> mIndex;
    std::size_t mFieldCount;
};
