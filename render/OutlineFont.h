// The program's one outline font: the glyphs of the character codes of the
// Windows-1252 set, scaled freely to the drawing space, drawn from a glyph
// atlas (render/GlyphAtlas.h) where the text lies square to the window, from
// the glyphs' filled outlines where it is turned (and through 256 display
// lists, glyph by glyph, in DrawString(text)). Everything that draws text
// draws through gOutlineFont.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/GlyphOutlines.h"
#include "render/Color.h"
#include "render/GlyphAtlas.h"
#include "render/Object.h"

// The six metrics of one glyph, in em units (the em square is 1 high).
struct BG_GlyphMetrics {
    float blackBoxX = 0.0f;
    float blackBoxY = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float cellIncX = 0.0f;
    float cellIncY = 0.0f;
};

// What one string keeps between frames to be drawn in one call for as long
// as its text and place stay the same: its glyphs' quads from the atlas
// (x, y, s, t for each corner, in em units from the pen's start) made for
// one placing on the window, or its glyph triangles laid end to end (x, y
// pairs in em units).
struct BG_TextTriangles {
    std::string mText;           // what they were made from
    unsigned mFontBuild = 0;     // the font build they belong to (0: none)
    int mDetail = 0;             // the glyph set they were made from
    float mAdvance = 0.0f;       // the whole string's advance, em units
    std::vector<float> mVertices;
    // The quads, and what they were made for: text, font build, atlas
    // generation, and the window's pixels of the pen: x = mPlace[0] * em +
    // mPlace[1], y = mPlace[2] * em + mPlace[3].
    std::string mQuadText;
    unsigned mQuadBuild = 0;
    unsigned mQuadGeneration = 0;
    float mPlace[4] = {};
    std::vector<float> mQuads;
};

// mWidth is the screen advance of "o", mHeight the screen height of the
// "o" black box (the x-height); (mX, mY) lies at the middle of that band.
class BG_OutlineFont : public BG_Object, public BG_Color {
public:
    BG_OutlineFont() = default;
    ~BG_OutlineFont() override;
    BG_OutlineFont(const BG_OutlineFont&) = delete;
    BG_OutlineFont& operator=(const BG_OutlineFont&) = delete;

    // Opens the bold face of that name and reads the glyphs' metrics, once;
    // the context must be current. The outlines are filled the first time
    // text needs them.
    void Build(const std::string& faceName);
    // Deletes the lists and the atlas (with the context current), so the
    // font may be built again.
    void Clear();

    // Capital height in x-heights, and capital plus descender height.
    float TopFactor() const;
    float HeightFactor() const;

    // Draws single-byte text relative to the current model-view matrix with
    // this font's position, size, colour and alignment; nothing when the font
    // is not built or the text is null.
    // UTF-8 text beyond ASCII is drawn through its Windows-1252 form (see
    // render/Windows1252.h).
    void DrawString(const char* text);
    // DrawString in one call from what is kept between frames. Text square
    // to the window (no turn, no mirror) with an em of up to
    // BG_GlyphAtlas::kLargestEm pixels is drawn as the atlas's quads, made
    // again only when the text, its place on the window or the atlas has
    // changed: a pixel at least half covered by a glyph is the text's
    // colour, so the picture differs from the outlines' only at the glyphs'
    // edges. Other text (and all text while
    // mAtlasText is false) is drawn from kept triangles, made again when
    // the text, its size on the screen or the font has changed: text whose
    // em is at least kFullDetailPixels high is the same picture as
    // DrawString's; smaller text is drawn with glyphs whose outlines leave
    // out what lies within a quarter of a pixel (fewer triangles: a software
    // rasteriser pays for each one).
    void DrawString(const char* text, BG_TextTriangles& triangles);
    bool mAtlasText = true;
    const BG_GlyphAtlas& Atlas() const { return mAtlas; }
    static constexpr float kFullDetailPixels = 25.0f;
    // The glyph set for an em of that many pixels: 0 every point of the
    // outlines, 1 and 2 simplified to 1/100 and 1/50 em.
    static int DetailFor(float emPixels);
    // The screen width of text drawn with an "o" advance of width.
    float TextWidth(const char* text, float width);

    unsigned mListBase = 0;
    int mAlign = 1;  // 0 left, 1 centred, 2 right
    BG_GlyphMetrics mGlyphMetrics[256];

private:
    // Where the pen starts for a string of that advance (em units), and how
    // one em unit is scaled, in the current model-view space.
    void PenPlace(float advance, float& x, float& y, float& scaleX, float& scaleY) const;
    // Places and scales the pen for a string of that advance (em units), in
    // this font's colour, and records it (bytes drawn from the glyph set of
    // that detail, -1 the lists, -2 the atlas); the caller pops the matrix.
    void BeginString(float advance, const char* bytes, int detail);
    // The window's pixels of the pen for a string of that advance (see
    // BG_TextTriangles::mPlace); false where the text is not square to the
    // window, or too large for the atlas.
    bool WindowPlace(float advance, float place[4]) const;
    void DrawFromAtlas(const char* bytes, float advance, const float place[4], BG_TextTriangles& kept);
    // Fills the glyph sets and the display lists, the first time they are
    // needed.
    void MakeOutlines();
    std::unique_ptr<BG_GlyphOutlines> mOutlines;
    BG_GlyphAtlas mAtlas;
    bool mOutlinesMade = false;
    void EndString();
    // text itself, or its Windows-1252 form kept in mMapped.
    const char* DisplayBytes(const char* text);
    std::string mMapped;
    // Each glyph's triangles, glyph code c at mVertices[mFirst[c]] up to
    // mFirst[c + 1], at each detail.
    struct GlyphSet {
        std::vector<float> mVertices;
        unsigned mFirst[257] = {};
    };
    static constexpr int kDetails = 3;
    GlyphSet mGlyphSets[kDetails];
    // The em's height in pixels for the current matrices and viewport.
    float EmPixels() const;
    unsigned mBuild = 0;  // counts builds, so kept triangles know their font
    // Where any glyph's ink reaches from its pen (em units): left of the
    // pen, right of its advance, below and above the base line.
    float mInkLeft = 0.0f;
    float mInkRight = 0.0f;
    float mInkBottom = 0.0f;
    float mInkTop = 0.0f;
};

extern BG_OutlineFont gOutlineFont;
