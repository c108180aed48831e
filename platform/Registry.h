// The settings store shared by the game and the settings program.
//
// The values live in two settings files (see platform/SettingsFile.h):
//  - the user's file, Tarnwickhold/<product>/2/settings.conf under the
//    user's configuration folder; every write goes there;
//  - the installation's read-only file of first values, installed beside
//    the programs; a value missing from the user's file is read from it.
// Every failure raises BG_Error with a fixed text, followed on a line of its
// own by the reason (the file, the line and what is wrong with it) where
// there is one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/Types.h"
#include "platform/SettingsFile.h"

class BG_Registry {
public:
    // The user's file under $XDG_CONFIG_HOME (or ~/.config), the
    // installation's file beside the running program.
    explicit BG_Registry(std::string productName = "Clavorune");
    // userRoot is the folder that holds Tarnwickhold/<product>/2/.
    BG_Registry(std::string productName, std::filesystem::path userRoot,
                std::filesystem::path installationFile);
    BG_Registry(const BG_Registry&) = delete;
    BG_Registry& operator=(const BG_Registry&) = delete;
    ~BG_Registry();

    void OpenForReading();
    void OpenForWriting();
    // The settings program's variant: reads and writes while open once.
    void OpenForReadingAndWriting();
    void Close();
    void Flush();

    // Copies a string value of at most `size` bytes, terminator included,
    // and answers the bytes stored. The buffer always holds a terminated
    // string afterwards (an empty one when the read fails).
    u32 ReadString(const char* name, char* buffer, u32 size);
    u32 ReadNumber(const char* name);
    u32 ReadFlag(const char* name);
    void WriteString(const char* name, const char* text);
    void WriteNumber(const char* name, u32 value);
    // Stores 1 when value is exactly 1, else 0.
    void WriteFlag(const char* name, u32 value);
    // Several values in one write of the file: whoever reads it finds all
    // of them or none. Raises the write error naming the first value.
    void WriteValues(const std::vector<BG_SettingsChange>& changes);
    // Whether either file holds a value of that name, of any type; false
    // while closed. Lets a caller tell a missing value from an unreadable one.
    bool HasValue(const char* name) const;

    const std::filesystem::path& UserFile() const { return mUserFile; }
    const std::filesystem::path& InstallationFile() const { return mInstallationFile; }

    // 0: open for reading; 1: open for writing; 2: as constructed, or open
    // for reading and writing.
    u32 mMode;
    // The folder of the values below the configuration folder:
    // "Tarnwickhold/<product>/2".
    std::string mKeyPath;
    u32 mOpen;
    // When set, every write returns at once without doing anything.
    u32 mWriteDisabled;
    // Owner for message boxes that the MIDI code shows; set by the entry.
    void* mOwnerWindow;

private:
    bool LoadLayers(bool needOne, std::string& complaint);
    bool PrepareUserFolder(std::string& complaint);
    // At an open for reading, the start of a program.
    void RemoveAbandonedFiles();
    const BG_SettingsValue* Find(const char* name) const;

    std::filesystem::path mUserFile;
    std::filesystem::path mInstallationFile;
    BG_SettingsText mUser;
    BG_SettingsText mInstallation;
};

// Where the installation's settings file of a product is: beside the program
// in its folder (the staged build), else in ../share/<product in lower
// case>/ relative to it (an installed program in bin/). The first candidate
// when neither exists.
std::filesystem::path FindInstallationSettings(const std::filesystem::path& programFolder,
                                               const std::string& productName);

// The name of both settings files.
inline constexpr const char* kSettingsFileName = "settings.conf";
