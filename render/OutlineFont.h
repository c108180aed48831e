// The program's one outline font: 256 display lists of filled glyph
// polygons (character codes of the Windows-1252 set), scaled freely to the
// drawing space. Everything that draws text draws through gOutlineFont.
#pragma once

#include <string>
#include <vector>

#include "render/Color.h"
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

// One string's glyph triangles laid end to end (x, y pairs in em units, the
// pen starting at 0), made once and drawn in one call for as long as the
// string's text stays the same.
struct BG_TextTriangles {
    std::string mText;           // what they were made from
    unsigned mFontBuild = 0;     // the font build they belong to (0: none)
    int mDetail = 0;             // the glyph set they were made from
    float mAdvance = 0.0f;       // the whole string's advance, em units
    std::vector<float> mVertices;
};

// mWidth is the screen advance of "o", mHeight the screen height of the
// "o" black box (the x-height); (mX, mY) lies at the middle of that band.
class BG_OutlineFont : public BG_Object, public BG_Color {
public:
    BG_OutlineFont() = default;
    ~BG_OutlineFont() override;
    BG_OutlineFont(const BG_OutlineFont&) = delete;
    BG_OutlineFont& operator=(const BG_OutlineFont&) = delete;

    // Builds the lists from the bold face of that name, once; the context
    // must be current.
    void Build(const std::string& faceName);
    // Deletes the lists (with the context current), so the font may be built again.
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
    // DrawString from triangles kept between frames: they are made again
    // only when the text, its size on the screen or the font has changed,
    // and drawn as one vertex array. Text whose em is at least
    // kFullDetailPixels high is the same picture as DrawString's; smaller
    // text is drawn with glyphs whose outlines leave out what lies within a
    // quarter of a pixel (fewer triangles: a software rasteriser pays for
    // each one).
    void DrawString(const char* text, BG_TextTriangles& triangles);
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
    // Places and scales the pen for a string of that advance (em units), in
    // this font's colour, and records it (bytes drawn from the glyph set of
    // that detail); the caller pops the matrix.
    void BeginString(float advance, const char* bytes, int detail);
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
