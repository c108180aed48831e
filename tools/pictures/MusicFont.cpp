#include "tools/pictures/MusicFont.h"

#include <glob.h>

#include <cstring>
#include <stdexcept>
#include <vector>
#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

namespace {

FT_Library Library(void* library) { return static_cast<FT_Library>(library); }
FT_Face Face(void* face) { return static_cast<FT_Face>(face); }

// Walks a FreeType outline into a Cairo path; quadratic segments become
// cubic ones, which Cairo draws exactly.
struct PathSink {
    cairo_t* cr;
    double x, y, scaleX, scaleY;
    double lastX = 0, lastY = 0;  // font units

    double X(double fx) const { return x + fx * scaleX; }
    double Y(double fy) const { return y - fy * scaleY; }
};

int MoveTo(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<PathSink*>(user);
    cairo_close_path(sink->cr);
    cairo_move_to(sink->cr, sink->X(to->x), sink->Y(to->y));
    sink->lastX = to->x;
    sink->lastY = to->y;
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<PathSink*>(user);
    cairo_line_to(sink->cr, sink->X(to->x), sink->Y(to->y));
    sink->lastX = to->x;
    sink->lastY = to->y;
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<PathSink*>(user);
    const double c1x = sink->lastX + 2.0 / 3.0 * (control->x - sink->lastX);
    const double c1y = sink->lastY + 2.0 / 3.0 * (control->y - sink->lastY);
    const double c2x = to->x + 2.0 / 3.0 * (control->x - to->x);
    const double c2y = to->y + 2.0 / 3.0 * (control->y - to->y);
    cairo_curve_to(sink->cr, sink->X(c1x), sink->Y(c1y), sink->X(c2x), sink->Y(c2y),
                   sink->X(to->x), sink->Y(to->y));
    sink->lastX = to->x;
    sink->lastY = to->y;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<PathSink*>(user);
    cairo_curve_to(sink->cr, sink->X(c1->x), sink->Y(c1->y), sink->X(c2->x), sink->Y(c2->y),
                   sink->X(to->x), sink->Y(to->y));
    sink->lastX = to->x;
    sink->lastY = to->y;
    return 0;
}

}  // namespace

BG_MusicFont::BG_MusicFont(const std::string& path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType does not start");
    mLibrary = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open the music font " + path);
    }
    mFace = face;
    if (!FT_HAS_GLYPH_NAMES(face)) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        throw std::runtime_error("the music font " + path + " has no glyph names");
    }
}

BG_MusicFont::~BG_MusicFont()
{
    FT_Done_Face(Face(mFace));
    FT_Done_FreeType(Library(mLibrary));
}

unsigned BG_MusicFont::GlyphIndex(const std::string& name) const
{
    const FT_UInt index = FT_Get_Name_Index(Face(mFace), name.c_str());
    if (index == 0)
        throw std::runtime_error("the music font has no glyph " + name);
    if (FT_Load_Glyph(Face(mFace), index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
        Face(mFace)->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        throw std::runtime_error("cannot load the glyph " + name);
    return index;
}

BG_GlyphBox BG_MusicFont::Bounds(const std::string& name) const
{
    GlyphIndex(name);
    FT_BBox box;
    FT_Outline_Get_BBox(&Face(mFace)->glyph->outline, &box);
    return {static_cast<double>(box.xMin), static_cast<double>(box.yMin),
            static_cast<double>(box.xMax), static_cast<double>(box.yMax)};
}

void BG_MusicFont::AppendPath(cairo_t* cr, const std::string& name, double x, double y,
                              double scaleX, double scaleY) const
{
    GlyphIndex(name);
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    PathSink sink{cr, x, y, scaleX, scaleY};
    cairo_new_sub_path(cr);
    FT_Outline_Decompose(&Face(mFace)->glyph->outline, &funcs, &sink);
    cairo_close_path(cr);
}

std::string BG_MusicFont::FindInstalled()
{
    std::vector<std::string> found;
    glob_t matches{};
    if (glob("/usr/share/lilypond/*/fonts/otf/emmentaler-20.otf", 0, nullptr, &matches) == 0) {
        for (size_t i = 0; i < matches.gl_pathc; ++i)
            found.emplace_back(matches.gl_pathv[i]);
    }
    globfree(&matches);
    // the folders are named by LilyPond's version: take the newest
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return strverscmp(a.c_str(), b.c_str()) < 0;
    });
    return found.empty() ? std::string() : found.back();
}
