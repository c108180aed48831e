// Flat polygon models of the glyphs of a system outline font: fontconfig
// finds the face, FreeType gives the unhinted outlines in font units, the GLU
// tessellator fills them with the nonzero winding rule. Everything is in em
// units (the em square is 1 high). Needs no OpenGL context.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

struct BG_GlyphShape {
    float blackBoxX = 0.0f;  // ink width
    float blackBoxY = 0.0f;  // ink height
    float originX = 0.0f;    // left of the ink, from the pen
    float originY = 0.0f;    // top of the ink, above the base line
    float advanceX = 0.0f;
    float advanceY = 0.0f;
    // Filled triangles as x, y pairs, three points each, all counter-clockwise;
    // the pen at (0, 0) on the base line.
    std::vector<float> triangles;
};

// A glyph as anti-aliased coverage: width × rows bytes, top row first; its
// top-left pixel stands left pixels right of the pen and top pixels above the
// base line.
struct BG_GlyphBitmap {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    std::vector<u8> coverage;
};

class BG_GlyphOutlines {
public:
    BG_GlyphOutlines();
    ~BG_GlyphOutlines();
    BG_GlyphOutlines(const BG_GlyphOutlines&) = delete;
    BG_GlyphOutlines& operator=(const BG_GlyphOutlines&) = delete;

    // Finds the face (bold or regular) through fontconfig. When fontconfig
    // offers no monospaced outline face for the name, DejaVu Sans Mono is
    // taken and a note goes to standard error. Answers 0 or a FreeType error.
    int Open(const std::string& faceName, bool bold);
    // The file and family that were opened.
    const std::string& FileName() const { return mFileName; }
    const std::string& FamilyName() const { return mFamilyName; }

    // The glyph for a character code of the Windows-1252 ("ANSI") set.
    // Codes without a glyph (control codes, unassigned) are blank and advance
    // like the face's default glyph. Answers 0 or a FreeType or GLU error.
    // simplify: points of the flattened outline that lie within this
    // distance (em units) of the outline without them are left out, for
    // text drawn too small for them to show.
    int Shape(u8 code, BG_GlyphShape& shape, double simplify = 0.0);
    // The metrics of Shape alone, without the triangles.
    int Measure(u8 code, BG_GlyphShape& shape);
    // The glyph through FreeType's anti-aliasing rasteriser, unhinted, its
    // em emX64 × emY64 sixty-fourths of a pixel wide and high, the pen moved
    // right and up by shiftX64, shiftY64 sixty-fourths of a pixel. A glyph
    // without ink is an empty bitmap. Answers 0 or a FreeType error.
    int Render(u8 code, u32 emX64, u32 emY64, int shiftX64, int shiftY64, BG_GlyphBitmap& bitmap);

    // The Unicode code point of a Windows-1252 code; 0 for the unassigned ones.
    static u32 Windows1252ToUnicode(u8 code);

private:
    struct Library;
    Library* mLibrary = nullptr;
    std::string mFileName;
    std::string mFamilyName;
};
