// One picture of the set: how big its bitmap is, how big the game shows it,
// how the game colours it, and the drawing that makes each of its frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "tools/pictures/MusicFont.h"
#include "tools/pictures/Raster.h"

struct BG_Colour {
    double r = 1, g = 1, b = 1, a = 1;
};

// What the drawings may use besides Cairo.
struct BG_DrawKit {
    const BG_MusicFont& music;
};

// How the image file is made from the drawing.
enum class BG_ImageMode {
    // The drawing's colours without their coverage: edges keep their full
    // colour and the mask alone makes them soft. For tinted pictures and
    // pictures in their own colours.
    Straight,
    // The drawing laid over the background colour: for pictures that the
    // game also shows without transparency, as a tile.
    OverBackground,
};

struct BG_PictureDef {
    std::string stem;
    unsigned frames = 1;
    bool series = false;  // files "stem_N_mask.bmp"; otherwise "stem_mask.bmp"
    int pixelsX = 64, pixelsY = 64;
    // The drawing's user space: widthLd x heightLd staff line distances,
    // origin top-left, y down, stretched onto the bitmap.
    double widthLd = 2, heightLd = 2;
    BG_ImageMode mode = BG_ImageMode::Straight;
    BG_Rgb background{255, 255, 255};
    // The colour the game multiplies the picture by (for the contact sheet).
    bool tinted = false;
    BG_Colour tint;
    // What the game draws under it, for the contact sheet's tinted view.
    BG_Colour ground;
    std::function<void(cairo_t* cr, unsigned frame, const BG_DrawKit& kit)> draw;
    // The plain block is the one pair whose files are not named after a stem.
    std::string maskFile, imageFile;

    std::string MaskFile(unsigned frame) const;
    std::string ImageFile(unsigned frame) const;
};

struct BG_RenderedFrame {
    BG_Raster mask;
    BG_Raster image;
};

BG_RenderedFrame RenderFrame(const BG_PictureDef& def, unsigned frame, const BG_DrawKit& kit);

// Every picture the game loads, in the order of the contact sheet.
std::vector<BG_PictureDef> PictureCatalogue();

// The parts of the catalogue, one per family of pictures.
void AddNotationPictures(std::vector<BG_PictureDef>& out);
void AddGlowPictures(std::vector<BG_PictureDef>& out);
void AddGardenPictures(std::vector<BG_PictureDef>& out);
void AddCritterPictures(std::vector<BG_PictureDef>& out);
