// The program's one outline font: 256 display lists of filled glyph
// polygons (character codes of the Windows-1252 set), scaled freely to the
// drawing space. Everything that draws text draws through gOutlineFont.
#pragma once

#include <string>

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
    // The screen width of text drawn with an "o" advance of width.
    float TextWidth(const char* text, float width);

    unsigned mListBase = 0;
    int mAlign = 1;  // 0 left, 1 centred, 2 right
    BG_GlyphMetrics mGlyphMetrics[256];

private:
    // text itself, or its Windows-1252 form kept in mMapped.
    const char* DisplayBytes(const char* text);
    std::string mMapped;
};

extern BG_OutlineFont gOutlineFont;
