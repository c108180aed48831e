#include "tools/snapshot/SongSnapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/snapshot/SnapshotRun.h"
#include "tools/snapshot/SongView.h"
#include "platform/DataFolder.h"

namespace {

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

int Usage(const char* complaint)
{
    if (complaint) std::fprintf(stderr, "clavorune-snapshot: %s\n", complaint);
    std::fprintf(stderr,
                 "usage: clavorune-snapshot [--size WIDTHxHEIGHT] [--stage FOLDER] [--level 1..6]\n"
                 "         [--orientation horizontal|vertical] [--staffs both|bass|treble]\n"
                 "         [--notes true|flower|flower-names] [--names letters|italian]\n"
                 "         [--time MS] SONG.kvs OUT.png\n");
    return 2;
}


bool ParseLevel(const std::string& value, BG_SongViewOptions& options)
{
    if (value.size() != 1 || value[0] < '1' || value[0] > '6') return false;
    const int level = value[0] - '0';
    options.pages = level == 6;
    options.flowers = level <= 4;
    options.vertical = level <= 2;
    options.names = level == 1 || level == 3;
    return true;
}

}  // namespace

bool BG_IsSongSnapshot(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (EndsWith(argv[i], ".kvs")) return true;
    return false;
}

int BG_SongSnapshotMain(int argc, char** argv)
{
    int width = 1024;
    int height = 768;
    std::filesystem::path stage = ProgramDataFolder("clavorune");
    BG_SongViewOptions options;
    std::string song;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string value = hasValue ? argv[i + 1] : "";
        if (arg.rfind("--", 0) == 0 && !hasValue) return Usage(("missing value of " + arg).c_str());
        if (arg == "--size") {
            if (!BG_ParseSnapshotSize(value.c_str(), width, height))
                return Usage(("bad size " + value).c_str());
        } else if (arg == "--stage") {
            stage = value;
        } else if (arg == "--level") {
            if (!ParseLevel(value, options)) return Usage(("bad level " + value).c_str());
        } else if (arg == "--orientation") {
            if (value != "horizontal" && value != "vertical") return Usage(("bad orientation " + value).c_str());
            options.vertical = value == "vertical";
        } else if (arg == "--staffs") {
            if (value == "both")
                options.mode = 0;
            else if (value == "bass")
                options.mode = 1;
            else if (value == "treble")
                options.mode = 2;
            else
                return Usage(("bad staffs " + value).c_str());
        } else if (arg == "--notes") {
            if (value != "true" && value != "flower" && value != "flower-names")
                return Usage(("bad notes " + value).c_str());
            options.flowers = value != "true";
            options.names = value == "flower-names";
        } else if (arg == "--names") {
            if (value != "letters" && value != "italian") return Usage(("bad names " + value).c_str());
            options.letters = value == "letters";
        } else if (arg == "--time") {
            char* end = nullptr;
            const unsigned long ms = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || value[0] < '0' || value[0] > '9' || *end != '\0' || ms > 0xFFFFFFFFul)
                return Usage(("bad time " + value).c_str());
            options.timeMs = u32(ms);
        } else if (song.empty() && arg.rfind("--", 0) != 0) {
            song = arg;
            continue;
        } else if (output.empty() && arg.rfind("--", 0) != 0) {
            output = arg;
            continue;
        } else {
            return Usage(("unexpected " + arg).c_str());
        }
        ++i;
    }
    if (song.empty() || output.empty()) return Usage(nullptr);
    if (options.vertical && !options.flowers)
        std::fprintf(stderr, "clavorune-snapshot: true notes are drawn on horizontal staffs only\n");
    std::error_code error;
    const std::filesystem::path songPath = std::filesystem::absolute(song, error);
    return BG_RunSnapshot(stage, output, width, height, [&] {
        BG_SongView view;
        view.LoadSong(songPath.string());
        view.LoadPictures();
        view.Draw(options, width, height);
    });
}
