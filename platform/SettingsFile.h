// A settings file: named string and 32-bit number values, one a line, in
// the style of a registry export:
//
//   ; a comment
//   [Tarnwickhold\Clavorune\2]
//   "MIDI Out"="Clavorune Synthesizer"
//   "Full Screen"=dword:00000000
//
// Strings escape \\ and \" (and \n, \r, \t, \xHH for other control bytes and
// for bytes that are not UTF-8), so that every value fits on its line and
// the file stays UTF-8. Comments, blank lines and section lines are kept as
// they are when the file is written back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"

struct BG_SettingsValue {
    enum class Type { String, Number };

    static BG_SettingsValue String(std::string text) { return {Type::String, std::move(text), 0}; }
    static BG_SettingsValue Number(u32 number) { return {Type::Number, {}, number}; }

    bool operator==(const BG_SettingsValue&) const = default;

    Type mType = Type::String;
    std::string mText;
    u32 mNumber = 0;
};

class BG_SettingsText {
public:
    // Parses a whole file. Answers false, with the line number and the
    // complaint in `complaint`, when any line does not parse.
    bool Parse(std::string_view text, std::string& complaint);
    std::string Serialize() const;

    const BG_SettingsValue* Find(std::string_view name) const;
    // Replaces the value's line in place, or appends a line for a new value.
    void Set(std::string_view name, BG_SettingsValue value);

    // The line of one value, as Serialize writes it.
    static std::string FormatLine(std::string_view name, const BG_SettingsValue& value);

private:
    struct Line {
        std::string mRaw;  // the text of the line as read or formatted
        bool mIsValue = false;
        std::string mName;
        BG_SettingsValue mValue;
    };
    std::vector<Line> mLines;
};

// One value of a write.
struct BG_SettingsChange {
    bool operator==(const BG_SettingsChange&) const = default;

    std::string mName;
    BG_SettingsValue mValue;
};

// The most a settings file holds: anything larger is not one.
inline constexpr std::size_t kMostSettingsBytes = 1 << 20;

// What became of reading a settings file.
struct BG_SettingsLoad {
    enum class Result { Loaded, Missing, Failed };
    Result mResult = Result::Missing;
    std::string mComplaint;  // for Failed: why, naming the path
};

// Reads and parses the file at path; a missing file is not a failure. Only
// a regular file (or a link to one) of at most kMostSettingsBytes is read:
// anything else (a FIFO, a device, a huge file) fails with the reason,
// before it is read.
BG_SettingsLoad LoadSettingsFile(const std::filesystem::path& path, BG_SettingsText& settings);

// Sets values of the file at path, all in one write, and keeps every other
// value that is in it at that moment, also the values another process wrote
// since we read it: takes an exclusive lock (a ".lock" file beside it),
// re-reads the file, writes the new text to a temporary file in the same
// folder, fsyncs it and renames it over the old one. A path that is a
// symbolic link is written through to the file it leads to, which keeps
// being the link's. Creates the folder when it is missing. On failure
// answers false with the reason in `complaint`; the old file is then left as
// it was and no temporary file remains. A file that does not parse, and one
// made read-only, are never overwritten. `settings` receives the file as
// written.
bool UpdateSettingsFile(const std::filesystem::path& path, const std::vector<BG_SettingsChange>& changes,
                        BG_SettingsText& settings, std::string& complaint);
bool UpdateSettingsFile(const std::filesystem::path& path, std::string_view name,
                        const BG_SettingsValue& value, BG_SettingsText& settings,
                        std::string& complaint);

// Why the file at path must not be written: it exists and its permissions
// allow no writing (the user made it read-only), or this process may not
// write it. Empty when it may be written (or does not exist yet).
std::string SettingsFileWriteRefusal(const std::filesystem::path& path);

// Removes the temporary files that writes of the file at path left behind
// when their program was killed.
void RemoveAbandonedSettingsFiles(const std::filesystem::path& path);

// Asks the system to put the file (when it exists) and its folder on disk.
bool SyncSettingsFile(const std::filesystem::path& path, std::string& complaint);

// The folder that holds the user's settings: $XDG_CONFIG_HOME when it is set
// to an absolute path, else $HOME/.config (the password database's home
// folder when HOME is unset). Empty when no home folder can be found.
std::filesystem::path UserConfigFolder();
// The folder of the user's own files: $XDG_DATA_HOME when it is absolute,
// else $HOME/.local/share (home as above). Empty without a home folder.
std::filesystem::path UserDataFolder();

// The folder of the running program (from /proc/self/exe); empty if unknown.
std::filesystem::path ProgramFolder();
