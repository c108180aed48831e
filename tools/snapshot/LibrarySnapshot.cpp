#include "tools/snapshot/LibrarySnapshot.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Error.h"
#include "platform/DataFolder.h"
#include "play/SongLibraryImage.h"
#include "tools/snapshot/SnapshotRun.h"

namespace {

int Usage(const std::string& complaint)
{
    if (!complaint.empty()) std::fprintf(stderr, "clavorune-snapshot: %s\n", complaint.c_str());
    std::fprintf(stderr,
                 "usage: clavorune-snapshot library [--size WIDTHxHEIGHT] [--stage FOLDER] [--page books|songs]\n"
                 "         [--book N] [--song N] FOLDER OUT.png\n");
    return 2;
}

bool ParseIndex(const std::string& value, long lowest, int& index)
{
    char* end = nullptr;
    const long parsed = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || parsed < lowest || parsed > 1000000) return false;
    index = static_cast<int>(parsed);
    return true;
}

}  // namespace

bool BG_IsLibrarySnapshot(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            ++i;
            continue;
        }
        return arg == "library";
    }
    return false;
}

int BG_LibrarySnapshotMain(int argc, char** argv)
{
    int width = 1024;
    int height = 768;
    std::filesystem::path stage = ProgramDataFolder("clavorune");
    bool songPage = false;
    int book = 0;
    int song = 0;
    bool songGiven = false;
    bool modeSeen = false;
    std::string folder;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            if (!modeSeen && arg == "library") {
                modeSeen = true;
            } else if (folder.empty()) {
                folder = arg;
            } else if (output.empty()) {
                output = arg;
            } else {
                return Usage("unexpected " + arg);
            }
            continue;
        }
        if (i + 1 >= argc) return Usage("missing value of " + arg);
        const std::string value = argv[++i];
        if (arg == "--size") {
            if (!BG_ParseSnapshotSize(value.c_str(), width, height)) return Usage("bad size " + value);
        } else if (arg == "--stage") {
            stage = value;
        } else if (arg == "--page") {
            if (value != "books" && value != "songs") return Usage("bad page " + value);
            songPage = value == "songs";
        } else if (arg == "--book") {
            if (!ParseIndex(value, 0, book)) return Usage("bad book " + value);
        } else if (arg == "--song") {
            if (!ParseIndex(value, -1, song)) return Usage("bad song " + value);
            songGiven = true;
        } else {
            return Usage("unexpected " + arg);
        }
    }
    if (folder.empty() || output.empty()) return Usage("");
    std::error_code error;
    const std::filesystem::path library = std::filesystem::absolute(folder, error);
    return BG_RunSnapshot(stage, output, width, height, [&] {
        BG_SongLibraryImage image(library.string());
        image.LoadBooks("kvs", 0);
        image.LoadPictures();
        if (image.BookCount() == 0) {
            if (songPage) throw BG_Error("the library " + library.string() + " has no books");
        } else {
            if (book >= image.BookCount()) {
                throw BG_Error("there are " + std::to_string(image.BookCount()) + " books");
            }
            while (image.mCurrentBook < book) image.NextBook();
            if (songGiven) {
                if (song >= image.CurrentBook()->SongCount()) {
                    throw BG_Error("the book has " + std::to_string(image.CurrentBook()->SongCount()) + " songs");
                }
                image.mCurrentSong = song;
            }
            if (songPage) {
                image.SetMode(1);
                if (songGiven) image.mCurrentSong = song;
            }
        }
        const float ratio = static_cast<float>(height) / static_cast<float>(width);
        image.SetSize(1.0f, ratio);
        image.SetPosition(-0.5f, 0.5f * ratio);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        image.Draw();
    });
}
