// clavorune-song: converts, exports and lists songs. Each subcommand lives
// in a file of its own and enters itself into the command table with a
// static BG_SongCommandEntry.
#pragma once

#include <string>
#include <vector>

struct BG_SongCommand {
    const char* mName;
    const char* mArguments;  // for the usage text, e.g. "SONG.kvs OUT.mid"
    const char* mSummary;
    // Answers the exit status; failures are thrown as BG_Error.
    int (*mRun)(const std::vector<std::string>& arguments);
    std::size_t mArgumentCount;
    // Commands with options take up to this many arguments (0: exactly
    // mArgumentCount).
    std::size_t mMaxArgumentCount = 0;
};

std::vector<BG_SongCommand>& BG_SongCommands();

struct BG_SongCommandEntry {
    explicit BG_SongCommandEntry(const BG_SongCommand& command) { BG_SongCommands().push_back(command); }
};

// Songs are read and prepared with BG_SongLoader (play/SongLoader.h), as
// the game reads them.
bool BG_HasExtension(const std::string& fileName, const char* extension);
// The name with its extension replaced (extension without the dot).
std::string BG_WithExtension(const std::string& fileName, const char* extension);
