// The music symbols of the Emmentaler font, read through FreeType and handed
// to Cairo as paths, so that they can be filled, outlined and fitted to any
// box like the rest of our vector drawing.
#pragma once

#include <string>

#include <cairo.h>

struct BG_GlyphBox {
    double left = 0, bottom = 0, right = 0, top = 0;  // font units, y up
    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
};

class BG_MusicFont {
public:
    // Opens the font file; throws std::runtime_error when it cannot.
    explicit BG_MusicFont(const std::string& path);
    ~BG_MusicFont();
    BG_MusicFont(const BG_MusicFont&) = delete;
    BG_MusicFont& operator=(const BG_MusicFont&) = delete;

    // The exact outline bounds of a glyph, found by its PostScript name
    // ("clefs.G"); throws when the font has no such glyph.
    BG_GlyphBox Bounds(const std::string& name) const;

    // Appends the glyph's outline to the current path of cr: the glyph's
    // origin lands on (x, y) of cr's user space (y down), one font unit
    // becomes scaleX across and scaleY down.
    void AppendPath(cairo_t* cr, const std::string& name, double x, double y, double scaleX,
                    double scaleY) const;

    // The Emmentaler font of the installed LilyPond fonts, found by a glob
    // over the versioned folders (the newest first). Empty when none is found.
    static std::string FindInstalled();

private:
    unsigned GlyphIndex(const std::string& name) const;

    void* mLibrary = nullptr;  // FT_Library
    void* mFace = nullptr;     // FT_Face
};
