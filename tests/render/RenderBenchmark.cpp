// Drawing costs on Mesa's llvmpipe, offscreen: building the font, drawing
// strings, and a frame of 200 texture quads and 50 strings.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/GlyphOutlines.h"
#include "platform/OffscreenGL.h"
#include "render/DrawingSpace.h"
#include "render/OutlineFont.h"
#include "render/StringImage.h"
#include "render/Texture.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

BG_OffscreenGL& Context()
{
    static BG_OffscreenGL context(kWidth, kHeight);
    context.MakeCurrent();
    return context;
}

void PrepareFrame()
{
    Context();
    BG_SetDrawingSpace(kWidth, kHeight);
    BG_SetDrawingState();
    if (gOutlineFont.mListBase == 0) gOutlineFont.Build("Courier New");
}

// The 256 glyph outlines and their tessellation, without OpenGL.
void BM_TessellateAllGlyphs(benchmark::State& state)
{
    BG_GlyphOutlines outlines;
    outlines.Open("Courier New", true);
    BG_GlyphShape shape;
    for (auto _ : state) {
        for (int code = 0; code < 256; ++code) {
            outlines.Shape(static_cast<u8>(code), shape);
        }
        benchmark::DoNotOptimize(shape.triangles.data());
    }
}
BENCHMARK(BM_TessellateAllGlyphs)->Unit(benchmark::kMillisecond);

// Start-up cost of the font: finding the face and the 256 glyphs' metrics
// (outlines:0, what the game's start pays); with outlines:1 also the glyphs'
// outlines tessellated into display lists and triangles, which the first
// turned text or the lists need.
void BM_BuildFont(benchmark::State& state)
{
    Context();
    for (auto _ : state) {
        BG_OutlineFont font;
        font.Build("Courier New");
        if (state.range(0) != 0) {
            font.SetSize(0.01f, 0.01f);
            font.DrawString("a");
        }
        glFinish();
    }
}
BENCHMARK(BM_BuildFont)->ArgName("outlines")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Sets the font up for one string image, as BG_StringImage::Draw does, and
// draws it glyph by glyph through the display lists: how text was drawn
// before string images kept their triangles.
void DrawThroughLists(const BG_StringImage& text)
{
    text.SetUpFont(gOutlineFont);
    gOutlineFont.DrawString(text.c_str());
}

// How a benchmark's strings are drawn: 0 glyph by glyph through display
// lists, 1 the string image's kept triangles, 2 the glyph atlas's quads (what
// the game draws text square to the window with).
enum Way { kLists = 0, kTriangles = 1, kAtlas = 2 };

void DrawTheWay(BG_StringImage& text, long way)
{
    if (way == kLists) {
        DrawThroughLists(text);
        return;
    }
    gOutlineFont.mAtlasText = way == kAtlas;
    text.Draw();
    gOutlineFont.mAtlasText = true;
}

// One string of n bytes, issued and rendered, the second argument's way.
// No bytes at all is the floor: what finishing the GL work costs alone.
void BM_DrawString(benchmark::State& state)
{
    PrepareFrame();
    BG_StringImage text;
    text = std::string(static_cast<size_t>(state.range(0)), 'a');
    text.SetCharSize(0.01f);
    for (auto _ : state) {
        DrawTheWay(text, state.range(1));
        glFinish();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DrawString)
    ->ArgNames({"bytes", "way"})
    ->ArgsProduct({{0, 8, 64, 512}, {kLists, kTriangles, kAtlas}})
    ->Unit(benchmark::kMicrosecond);

// A busy game frame: clear, 200 icons of 64 x 64 texels, 50 strings of 30
// characters, finished. Arguments: how many icons, how many strings, and
// the strings' way (above).
void BM_Frame(benchmark::State& state)
{
    const size_t iconCount = static_cast<size_t>(state.range(0));
    const size_t stringCount = static_cast<size_t>(state.range(1));
    PrepareFrame();
    std::vector<u8> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u8>(i * 7);
    std::vector<std::unique_ptr<BG_Bitmap>> bitmaps;
    for (int i = 0; i < 8; ++i) {
        bitmaps.push_back(std::make_unique<BG_Bitmap>());
        bitmaps.back()->LoadColorArray(pixels.data(), 64, 64, 4);
    }
    std::vector<std::unique_ptr<BG_IconTexture>> icons;
    for (int i = 0; i < 200; ++i) {
        auto icon = std::make_unique<BG_IconTexture>();
        icon->SetBitmap(bitmaps[i % bitmaps.size()].get());
        icon->SetSize(0.05f, 0.05f);
        icon->SetPosition(-0.45f + 0.045f * (i % 20), -0.3f + 0.06f * (i / 20));
        icon->mQuarterTurns = i % 4;
        icon->SetAngle(static_cast<float>(i % 3) * 15.0f);
        icons.push_back(std::move(icon));
    }
    std::vector<BG_StringImage> strings(50);
    for (int i = 0; i < 50; ++i) {
        strings[i] = "do re mi fa sol la ti 0123456";
        strings[i].SetCharSize(0.008f);
        strings[i].SetPosition(0.0f, -0.35f + 0.014f * i);
        strings[i].SetColor(1.0f, 0.5f, 0.0f);
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (size_t i = 0; i < iconCount; ++i) icons[i]->Draw();
        for (size_t i = 0; i < stringCount; ++i) {
            DrawTheWay(strings[i], state.range(2));
        }
        glFinish();
    }
}
BENCHMARK(BM_Frame)
    ->ArgNames({"icons", "strings", "way"})
    ->Args({200, 50, kLists})
    ->Args({200, 50, kTriangles})
    ->Args({200, 50, kAtlas})
    ->Args({200, 0, kLists})
    ->Args({0, 50, kLists})
    ->Args({0, 50, kTriangles})
    ->Args({0, 50, kAtlas})
    ->Args({0, 0, kLists})
    ->Unit(benchmark::kMillisecond);

}  // namespace
