// The song library's costs: scanning 50 books of 20 songs each (headers
// only), and one browser frame at 1280x720 on Mesa's llvmpipe, offscreen.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/OffscreenGL.h"
#include "play/SongLibraryImage.h"
#include "render/DrawingSpace.h"
#include "render/OutlineFont.h"

namespace {

namespace fs = std::filesystem;

// A library of 50 books with 20 copies each of the built-in song, under
// the temporary folder; made once per run.
const fs::path& Library()
{
    static const fs::path library = [] {
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        const fs::path demo = fs::path(stage ? stage : CLAVORUNE_STAGE_FALLBACK) / "Data" / "French Song Demo.kvs";
        std::ifstream in(demo, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty()) {
            std::fprintf(stderr, "cannot read %s\n", demo.c_str());
            std::exit(1);
        }
        const fs::path folder = fs::temp_directory_path() / "clavorune-bench-library" / "Songs";
        fs::remove_all(folder);
        for (int b = 0; b < 50; ++b) {
            const fs::path book = folder / ("Book " + std::to_string(b));
            fs::create_directories(book);
            for (int s = 0; s < 20; ++s) {
                std::ofstream out(book / ("Song " + std::to_string(s) + ".kvs"), std::ios::binary);
                out << bytes;
            }
        }
        return folder;
    }();
    return library;
}

void BM_ScanLibrary(benchmark::State& state)
{
    BG_SongLibrary library(Library().string());
    for (auto _ : state) {
        library.LoadBooks("kvs", 0);
        benchmark::DoNotOptimize(library.mBooks.data());
    }
    state.counters["songs"] = static_cast<double>(library.BookCount() * library.CurrentBook()->SongCount());
}
BENCHMARK(BM_ScanLibrary)->Unit(benchmark::kMillisecond);

void BM_BrowserFrame(benchmark::State& state)
{
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    static BG_OffscreenGL context(kWidth, kHeight);
    context.MakeCurrent();
    BG_SetDrawingSpace(kWidth, kHeight);
    BG_SetDrawingState();
    if (gOutlineFont.mListBase == 0) gOutlineFont.Build("Courier New");
    BG_SongLibraryImage image(Library().string());
    image.LoadBooks("kvs", 0);
    const float ratio = float(kHeight) / float(kWidth);
    image.SetSize(1.0f, ratio);
    image.SetPosition(-0.5f, 0.5f * ratio);
    image.mCurrentBook = 20;  // marks above and below
    image.SetMode(static_cast<u32>(state.range(0)));
    for (auto _ : state) {
        image.Draw();
        glFinish();
    }
}
BENCHMARK(BM_BrowserFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
