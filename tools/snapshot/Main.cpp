// clavorune-snapshot: draws one of our drawings offscreen (no display needed)
// and writes it as a PNG, so that what the game shows can be looked at on a
// machine without a desktop.
//
//   clavorune-snapshot [--size WIDTHxHEIGHT] [--stage FOLDER] DRAWING OUT.png
//   clavorune-snapshot --list

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Error.h"
#include "platform/OffscreenGL.h"
#include "render/DrawingSpace.h"
#include "render/OutlineFont.h"
#include "tools/snapshot/Drawings.h"
#include "tools/snapshot/PngFile.h"
#include "tools/snapshot/SongSnapshot.h"
#include "platform/SettingsFile.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: clavorune-snapshot [--size WIDTHxHEIGHT] [--stage FOLDER] DRAWING OUT.png\n"
                 "       clavorune-snapshot --list\n");
    return 2;
}


}  // namespace

int main(int argc, char** argv)
{
    if (BG_IsSongSnapshot(argc, argv)) {
        return BG_SongSnapshotMain(argc, argv);
    }
    int width = 1024;
    int height = 768;
    std::filesystem::path stage = ProgramFolder();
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
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 8192 ||
                height > 8192) {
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
    try {
        const std::filesystem::path target = std::filesystem::absolute(output);
        std::filesystem::current_path(stage);
        BG_OffscreenGL context(width, height);
        BG_SetDrawingSpace(width, height);
        BG_SetDrawingState();
        gOutlineFont.Build("Courier New");
        found->second.draw(width, height);
        BG_WritePng(target.string(), width, height, context.ReadPixels());
        gOutlineFont.Clear();
        std::printf("%s\n", target.c_str());
    } catch (const BG_Error& error) {
        std::fprintf(stderr, "clavorune-snapshot: %s\n", error.c_str());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "clavorune-snapshot: %s\n", error.what());
        return 1;
    }
    return 0;
}
