#include "tools/snapshot/SnapshotRun.h"

#include <cstdio>
#include <exception>

#include "base/Error.h"
#include "platform/OffscreenGL.h"
#include "render/DrawingSpace.h"
#include "render/OutlineFont.h"
#include "tools/snapshot/PngFile.h"

bool BG_ParseSnapshotSize(const char* text, int& width, int& height)
{
    return std::sscanf(text, "%dx%d", &width, &height) == 2 && width >= 16 && height >= 16 && width <= 8192 &&
           height <= 8192;
}

int BG_SnapshotStatus(const std::function<void()>& run)
{
    try {
        run();
    } catch (const BG_Error& error) {
        std::fprintf(stderr, "clavorune-snapshot: %s\n", error.c_str());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "clavorune-snapshot: %s\n", error.what());
        return 1;
    }
    return 0;
}

int BG_RunSnapshot(const std::filesystem::path& stage, const std::string& output, int width, int height,
                   const std::function<void()>& draw)
{
    return BG_SnapshotStatus([&] {
        const std::filesystem::path target = std::filesystem::absolute(output);
        std::filesystem::current_path(stage);
        BG_OffscreenGL context(width, height);
        BG_SetDrawingSpace(width, height);
        BG_SetDrawingState();
        gOutlineFont.Build("Courier New");
        draw();
        BG_WritePng(target.string(), width, height, context.ReadPixels());
        gOutlineFont.Clear();
        std::printf("%s\n", target.c_str());
    });
}
