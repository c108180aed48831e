#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "render/ColorObject.h"
#include "render/DrawingSpace.h"
#include "render/OutlineFont.h"
#include "render/StringImage.h"
#include "render/Texture.h"
#include "time/TimeWatch.h"
#include "tools/snapshot/Drawings.h"

namespace {

void Label(const char* text, float x, float y, float size, int align = 0, float r = 1, float g = 1, float b = 1)
{
    BG_StringImage label;
    label = text;
    label.SetCapitalSize(size);
    label.mAlign = align;
    label.SetColor(r, g, b);
    label.SetPosition(x, y);
    label.Draw();
}

void Panel(float left, float bottom, float right, float top, float r, float g, float b)
{
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
    glVertex2f(left, top);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
}

void TextSizes(float top)
{
    // Windows-1252 bytes: e acute, u umlaut, the euro sign.
    const char* sample = "Clavorune: do re mi 0123456789 \xE9\xFC \x80 (&%)";
    float y = top;
    for (float size : {0.008f, 0.012f, 0.018f, 0.026f}) {
        y -= 1.9f * size;
        char caption[32];
        std::snprintf(caption, sizeof caption, "%.3f", size);
        Label(caption, -0.47f, y, 0.012f, 0, 0.6f, 0.8f, 1.0f);
        Label(sample, -0.38f, y, size);
    }
}

void Alignments(float y)
{
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_LINES);
    glVertex2f(-0.12f, y - 0.06f);
    glVertex2f(-0.12f, y + 0.02f);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    Label("left", -0.12f, y, 0.016f, 0, 1.0f, 0.9f, 0.3f);
    Label("centred", -0.12f, y - 0.025f, 0.016f, 1, 1.0f, 0.9f, 0.3f);
    Label("right", -0.12f, y - 0.05f, 0.016f, 2, 1.0f, 0.9f, 0.3f);
}

void Watch(float x, float y)
{
    BG_TimeWatch watch;
    watch.SetColor(0.2f, 0.3f, 0.6f);
    watch.SetSize(0.1f, 0.05f);
    watch.SetPosition(x, y);
    watch.SetTime(123456);
    watch.Draw();
    Label("watch at 123456 ms", x + 0.05f, y - 0.015f, 0.01f, 1, 0.7f, 0.7f, 0.7f);
}

// One picture in every mirror and turn, on a light panel so that its
// transparent parts show.
void TurnsAndMirrors(const char* stem, float top)
{
    const std::string mask = std::string("Data/") + stem + "_mask.bmp";
    const std::string image = std::string("Data/") + stem + "_image.bmp";
    if (!std::filesystem::exists(mask) || !std::filesystem::exists(image)) {
        Label(("missing: " + image).c_str(), -0.47f, top - 0.02f, 0.012f, 0, 1.0f, 0.4f, 0.4f);
        return;
    }
    BG_IconTexture icon;
    icon.LoadMaskImage(mask, image);
    const float cell = 0.075f;
    for (int mirror = 0; mirror < 3; ++mirror) {
        for (int turns = 0; turns < 4; ++turns) {
            const float x = -0.44f + (mirror * 4 + turns) * cell;
            const float y = top - 0.5f * cell - 0.02f;
            Panel(x - 0.45f * cell, y - 0.45f * cell, x + 0.45f * cell, y + 0.45f * cell, 0.85f, 0.85f, 0.8f);
            icon.mMirror = mirror;
            icon.mQuarterTurns = turns;
            icon.SetSize(0.8f * cell, 0.8f * cell);
            icon.SetPosition(x, y);
            icon.Draw();
            char caption[16];
            std::snprintf(caption, sizeof caption, "m%d t%d", mirror, turns);
            Label(caption, x, y - 0.55f * cell, 0.008f, 1, 0.7f, 0.7f, 0.7f);
        }
    }
    Label(stem, 0.47f, top - 0.02f, 0.012f, 2, 0.6f, 0.8f, 1.0f);
}

void Tinted(float y)
{
    struct Picture {
        const char* stem;
        float r, g, b, a, angle;
    } pictures[] = {{"spider_0", 1, 1, 1, 1, 0},   {"butterfly_0", 1, 1, 1, 1, 30}, {"bemol", 1, 0.3f, 0.3f, 1, 0},
                    {"diez", 0.3f, 1, 0.3f, 0.5f, 0}, {"treble_key", 1, 1, 1, 1, -20}};
    float x = 0.05f;
    for (const Picture& p : pictures) {
        const std::string mask = std::string("Data/") + p.stem + "_mask.bmp";
        const std::string image = std::string("Data/") + p.stem + "_image.bmp";
        if (std::filesystem::exists(mask) && std::filesystem::exists(image)) {
            BG_IconTexture icon;
            icon.LoadMaskImage(mask, image);
            icon.SetColor(p.r, p.g, p.b, p.a);
            icon.SetAngle(p.angle);
            icon.SetSize(0.07f, 0.07f);
            icon.SetPosition(x, y);
            icon.Draw();
        }
        Label(p.stem, x, y - 0.045f, 0.008f, 1, 0.7f, 0.7f, 0.7f);
        x += 0.085f;
    }
}

}  // namespace

const bool gTestCardRegistered = BG_RegisterSnapshotDrawing(
    "testcard", "text at several sizes, the seconds watch, pictures turned and mirrored", BG_DrawTestCard);

void BG_DrawTestCard(int pixelWidth, int pixelHeight)
{
    const float top = BG_HalfHeight(pixelWidth, pixelHeight);
    glClearColor(0.12f, 0.12f, 0.14f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Label("Clavorune test card", 0.0f, top - 0.04f, 0.03f, 1);
    TextSizes(top - 0.06f);
    Alignments(top - 0.27f);
    Watch(-0.45f, top - 0.34f);
    Tinted(top - 0.3f);
    TurnsAndMirrors("treble_key", top - 0.40f);
    TurnsAndMirrors("spider_0", top - 0.53f);
}
