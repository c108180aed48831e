// What the generator writes besides the bitmap pairs.
#pragma once

#include <string>
#include <vector>

#include "tools/pictures/Picture.h"

struct BG_SheetEntry {
    const BG_PictureDef* def;
    unsigned frame;
    BG_RenderedFrame pixels;
};

// Every picture shown at 32 pixels per line distance, stretched to the
// shape the game shows it in, over a checkerboard through its mask; a
// tinted picture is shown a second time on white in the game's colour.
void WriteContactSheet(const std::string& path, const std::vector<BG_SheetEntry>& entries);

// The game's and the settings program's icons, 48 and 256 pixels:
// clavorune-48.png, clavorune-256.png, clavorune-tuning-48.png,
// clavorune-tuning-256.png.
void WriteIcons(const std::string& folder, const BG_DrawKit& kit);

// Writes a Cairo surface as PNG through a temporary file.
void WritePng(const std::string& path, cairo_surface_t* surface);
