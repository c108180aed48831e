#include "tools/snapshot/SongSnapshot.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/Error.h"
#include "game/ZuveDiradGame.h"
#include "platform/DataFolder.h"
#include "play/SongLoader.h"
#include "tools/script/ScriptGame.h"
#include "tools/script/ScriptHost.h"
#include "tools/snapshot/SnapshotRun.h"

namespace {

int Usage(const std::string& complaint)
{
    if (!complaint.empty()) {
        std::fprintf(stderr, "clavorune-snapshot: %s\n", complaint.c_str());
    }
    std::fprintf(stderr,
                 "usage: clavorune-snapshot [--size WIDTHxHEIGHT] [--stage FOLDER] [--level 1..6]\n"
                 "         [--names letters|italian] [--hand listen|left|right|both] [--time MS]\n"
                 "         SONG.kvs|SONG.msc|SONG.mid|SONG.musicxml|SONG.mxl OUT.png\n");
    return 2;
}

struct SongShot {
    int mWidth = 1024;
    int mHeight = 768;
    std::filesystem::path mStage = ProgramDataFolder("clavorune");
    std::filesystem::path mSong;
    std::filesystem::path mOutput;
    // Game keys pressed in this order once the song is open.
    std::vector<std::string> mKeys;
    bool mJump = false;
    u32 mTimeMs = 0;
};

// A settings folder of the snapshot's own (and no books of the learner's),
// gone with it.
class OwnSettingsFolder {
public:
    OwnSettingsFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "clavorune-snapshot-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw BG_Error("clavorune-snapshot: cannot make a settings folder");
        }
        mPath = pattern;
        setenv("XDG_CONFIG_HOME", mPath.c_str(), 1);
        setenv("XDG_DATA_HOME", (mPath / "data").c_str(), 1);
    }
    ~OwnSettingsFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    OwnSettingsFolder(const OwnSettingsFolder&) = delete;
    OwnSettingsFolder& operator=(const OwnSettingsFolder&) = delete;

private:
    std::filesystem::path mPath;
};

void RunLine(BG_ScriptHost& host, const std::string& line)
{
    BG_ScriptCommand command;
    BG_ParseScriptLine(line, command);
    if (!host.Run(command)) {
        throw BG_Error("clavorune-snapshot: the game ended before the snapshot");
    }
}

// The game started as the program starts it, the song opened as the
// browser opens it, the keys pressed, the moment chosen, one frame drawn.
void TakeShot(const SongShot& shot)
{
    BG_ScriptOptions options;
    options.mWidth = static_cast<u32>(shot.mWidth);
    options.mHeight = static_cast<u32>(shot.mHeight);
    std::ostringstream reports;
    BG_ScriptHost host(BG_ProgramScriptGame(), options, reports);
    std::exception_ptr failure;
    try {
        host.Start();
        auto* game = dynamic_cast<BG_ZuveDiradGame*>(gCurrentGame.load());
        if (game == nullptr) {
            throw BG_Error("clavorune-snapshot: no piano game");
        }
        if (game->OpenSong(shot.mSong.string()) != 1) {
            throw BG_Error("clavorune-snapshot: cannot open " + shot.mSong.string());
        }
        for (const std::string& key : shot.mKeys) {
            RunLine(host, "press " + key);
        }
        if (shot.mJump) {
            game->mStaffObjectArray.SetTime(shot.mTimeMs);
            game->ResetPlay();
        }
        RunLine(host, "snapshot " + shot.mOutput.string());
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        host.Close();
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace

bool BG_IsSongSnapshot(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (BG_SongLoader::FormatOf(argv[i]) != nullptr) {
            return true;
        }
    }
    return false;
}

int BG_SongSnapshotMain(int argc, char** argv)
{
    SongShot shot;
    std::string level;
    std::string names;
    std::string hand;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool option = arg.rfind("--", 0) == 0;
        if (option && i + 1 >= argc) {
            return Usage("missing value of " + arg);
        }
        const std::string value = option ? argv[i + 1] : "";
        if (arg == "--size") {
            if (!BG_ParseSnapshotSize(value.c_str(), shot.mWidth, shot.mHeight)) {
                return Usage("bad size " + value);
            }
        } else if (arg == "--stage") {
            shot.mStage = value;
        } else if (arg == "--level") {
            if (value.size() != 1 || value[0] < '1' || value[0] > '6') {
                return Usage("bad level " + value);
            }
            level = value;
        } else if (arg == "--names") {
            if (value != "letters" && value != "italian") {
                return Usage("bad names " + value);
            }
            names = value == "letters" ? "A" : "I";
        } else if (arg == "--hand") {
            if (value == "listen") {
                hand = "S";
            } else if (value == "left") {
                hand = "L";
            } else if (value == "right") {
                hand = "R";
            } else if (value == "both") {
                hand = "P";
            } else {
                return Usage("bad hand " + value);
            }
        } else if (arg == "--time") {
            char* end = nullptr;
            const unsigned long long ms = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || value[0] < '0' || value[0] > '9' || *end != '\0' || ms > 0xFFFFFFFFull) {
                return Usage("bad time " + value);
            }
            shot.mJump = true;
            shot.mTimeMs = static_cast<u32>(ms);
        } else if (option) {
            return Usage("unknown option " + arg);
        } else if (shot.mSong.empty()) {
            shot.mSong = arg;
            continue;
        } else if (shot.mOutput.empty()) {
            shot.mOutput = arg;
            continue;
        } else {
            return Usage("unexpected " + arg);
        }
        ++i;
    }
    if (shot.mSong.empty() || shot.mOutput.empty()) {
        return Usage("");
    }
    for (const std::string& key : {hand, level, names}) {
        if (!key.empty()) {
            shot.mKeys.push_back(key);
        }
    }
    return BG_SnapshotStatus([&] {
        shot.mSong = std::filesystem::absolute(shot.mSong);
        shot.mOutput = std::filesystem::absolute(shot.mOutput);
        OwnSettingsFolder settings;
        std::filesystem::current_path(shot.mStage);
        TakeShot(shot);
        std::printf("%s\n", shot.mOutput.c_str());
    });
}
