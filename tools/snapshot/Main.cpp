// clavorune-snapshot: draws one of our drawings offscreen (no display needed)
// and writes it as a PNG, so that what the game shows can be looked at on a
// machine without a desktop.
//
//   clavorune-snapshot [--size WIDTHxHEIGHT] [--stage FOLDER] DRAWING OUT.png
//   clavorune-snapshot --list
//   clavorune-snapshot library [options] FOLDER OUT.png   (tools/snapshot/LibrarySnapshot.h)
//   clavorune-snapshot [options] SONG.kvs|.msc|.mid OUT.png   (tools/snapshot/SongSnapshot.h)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/snapshot/Drawings.h"
#include "tools/snapshot/LibrarySnapshot.h"
#include "tools/snapshot/SnapshotRun.h"
#include "tools/snapshot/SongSnapshot.h"
#include "platform/DataFolder.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: clavorune-snapshot [--size WIDTHxHEIGHT] [--stage FOLDER] DRAWING OUT.png\n"
                 "       clavorune-snapshot --list\n"
                 "       clavorune-snapshot library [--size WIDTHxHEIGHT] [--page books|songs] [--book N] [--song N]\n"
                 "         FOLDER OUT.png\n"
                 "       clavorune-snapshot [--size WIDTHxHEIGHT] [--level 1..6] [--names letters|italian]\n"
                 "         [--hand listen|left|right|both] [--time MS]\n"
                 "         SONG.kvs|SONG.msc|SONG.mid|SONG.musicxml|SONG.mxl OUT.png\n");
    return 2;
}


}  // namespace

int main(int argc, char** argv)
{
    if (BG_IsLibrarySnapshot(argc, argv)) {
        return BG_LibrarySnapshotMain(argc, argv);
    }
    if (BG_IsSongSnapshot(argc, argv)) {
        return BG_SongSnapshotMain(argc, argv);
    }
    int width = 1024;
    int height = 768;
    std::filesystem::path stage = ProgramDataFolder("clavorune");
    std::string drawing;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            for (const auto& [name, entry] : BG_SnapshotDrawings()) {
                std::printf("%-12s %s\n", name.c_str(), entry.summary.c_str());
            }
            return 0;
        } else if (arg == "--size" && i + 1 < argc) {
            if (!BG_ParseSnapshotSize(argv[++i], width, height)) {
                std::fprintf(stderr, "clavorune-snapshot: bad size %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--stage" && i + 1 < argc) {
            stage = argv[++i];
        } else if (drawing.empty()) {
            drawing = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            return Usage();
        }
    }
    if (drawing.empty() || output.empty()) {
        return Usage();
    }
    auto found = BG_SnapshotDrawings().find(drawing);
    if (found == BG_SnapshotDrawings().end()) {
        std::fprintf(stderr, "clavorune-snapshot: no drawing \"%s\" (see --list)\n", drawing.c_str());
        return 2;
    }
    const auto& entry = found->second;
    return BG_RunSnapshot(stage, output, width, height, [&] { entry.draw(width, height); });
}
