#include "platform/GlyphOutlines.h"

#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>

struct BG_GlyphOutlines::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // A configuration of our own, released with the outlines, so that
    // fontconfig keeps nothing of ours for the rest of the run.
    FcConfig* config = nullptr;
};

namespace {

// Windows-1252 codes 0x80 to 0x9F; the rest of the set equals Unicode.
constexpr u16 kCodes80To9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct FaceMatch {
    std::string file;
    std::string family;
    int index = 0;
    bool monospacedOutline = false;
};

bool MatchFace(FcConfig* config, const std::string& faceName, bool bold, FaceMatch& match)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (found == nullptr) return false;

    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int spacing = FC_PROPORTIONAL;
    FcBool outline = FcFalse;
    bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        match.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch) {
            match.family = reinterpret_cast<const char*>(family);
        }
        if (FcPatternGetInteger(found, FC_INDEX, 0, &match.index) != FcResultMatch) match.index = 0;
        FcPatternGetInteger(found, FC_SPACING, 0, &spacing);
        FcPatternGetBool(found, FC_OUTLINE, 0, &outline);
        match.monospacedOutline = spacing == FC_MONO && outline == FcTrue;
    }
    FcPatternDestroy(found);
    return ok;
}

// Collects the contours of an outline as polylines, curves flattened.
class OutlineWalker {
public:
    // Curves are flattened to within 1/300 em: a third of a pixel for text
    // whose em is 100 pixels high. Finer costs triangles (software
    // rasterisers pay for each) without a visible gain.
    explicit OutlineWalker(double unitsPerEm) : mScale(1.0 / unitsPerEm), mTolerance(unitsPerEm / 300.0) {}

    std::vector<std::vector<std::array<double, 2>>> contours;

    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto* self = static_cast<OutlineWalker*>(user);
        self->contours.emplace_back();
        self->Add(to->x, to->y);
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        static_cast<OutlineWalker*>(user)->Add(to->x, to->y);
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* self = static_cast<OutlineWalker*>(user);
        const double x0 = self->mX, y0 = self->mY;
        // A quadratic's chords stray at most |P0 - 2 P1 + P2| / (4 n^2).
        const double bend = std::hypot(x0 - 2.0 * control->x + to->x, y0 - 2.0 * control->y + to->y);
        const int steps = self->Steps(bend / 4.0);
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps, u = 1.0 - t;
            self->Add(u * u * x0 + 2 * u * t * control->x + t * t * to->x,
                      u * u * y0 + 2 * u * t * control->y + t * t * to->y);
        }
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* self = static_cast<OutlineWalker*>(user);
        const double x0 = self->mX, y0 = self->mY;
        // A cubic's chords stray at most 3/4 of its largest second difference / n^2.
        const double bend = std::max(std::hypot(x0 - 2.0 * c1->x + c2->x, y0 - 2.0 * c1->y + c2->y),
                                     std::hypot(c1->x - 2.0 * c2->x + to->x, c1->y - 2.0 * c2->y + to->y));
        const int steps = self->Steps(0.75 * bend);
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps, u = 1.0 - t;
            self->Add(u * u * u * x0 + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x,
                      u * u * u * y0 + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y);
        }
        return 0;
    }

private:
    // Enough segments that no chord strays more than the tolerance from the
    // curve, whose stray with n segments is spread / n^2; 1 to 32 per curve.
    int Steps(double spread) const
    {
        return std::clamp(static_cast<int>(std::ceil(std::sqrt(spread / mTolerance))), 1, 32);
    }

    void Add(double x, double y)
    {
        mX = x;
        mY = y;
        auto& contour = contours.back();
        const std::array<double, 2> point{x * mScale, y * mScale};
        if (contour.empty() || contour.back() != point) contour.push_back(point);
    }

    double mScale;
    double mTolerance;
    double mX = 0.0;
    double mY = 0.0;
};

// Leaves out the points of a closed contour that lie within tolerance of
// the outline without them (Douglas-Peucker from the contour's first point
// and the point farthest from it).
void Simplify(std::vector<std::array<double, 2>>& contour, double tolerance)
{
    size_t count = contour.size();
    if (count > 1 && contour.front() == contour.back()) --count;
    if (count <= 4 || tolerance <= 0.0) return;
    std::vector<char> keep(count, 0);
    size_t far = 0;
    double farthest = -1.0;
    for (size_t i = 1; i < count; ++i) {
        const double d = std::hypot(contour[i][0] - contour[0][0], contour[i][1] - contour[0][1]);
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    keep[0] = keep[far] = 1;
    // Spans of the contour between kept points; the last one closes it.
    std::vector<std::pair<size_t, size_t>> spans{{0, far}, {far, count}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        const auto& a = contour[first];
        const auto& b = contour[last % count];
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        const double length = std::hypot(dx, dy);
        double worst = -1.0;
        size_t worstAt = first;
        for (size_t i = first + 1; i < last; ++i) {
            const auto& p = contour[i];
            const double d = length > 0.0 ? std::abs(dx * (p[1] - a[1]) - dy * (p[0] - a[0])) / length
                                          : std::hypot(p[0] - a[0], p[1] - a[1]);
            if (d > worst) {
                worst = d;
                worstAt = i;
            }
        }
        if (worst > tolerance) {
            keep[worstAt] = 1;
            spans.push_back({first, worstAt});
            spans.push_back({worstAt, last});
        }
    }
    std::vector<std::array<double, 2>> kept;
    for (size_t i = 0; i < count; ++i) {
        if (keep[i] != 0) kept.push_back(contour[i]);
    }
    contour = std::move(kept);
}

// Triangles of the nonzero-winding fill of the contours.
class Tessellation {
public:
    std::deque<std::array<GLdouble, 3>> vertices;  // stable addresses for GLU
    std::vector<const GLdouble*> output;
    GLenum error = 0;

    static void GLAPIENTRY Vertex(void* vertex, void* user)
    {
        static_cast<Tessellation*>(user)->output.push_back(static_cast<const GLdouble*>(vertex));
    }
    static void GLAPIENTRY Combine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
    {
        auto* self = static_cast<Tessellation*>(user);
        self->vertices.push_back({coords[0], coords[1], 0.0});
        *out = self->vertices.back().data();
    }
    static void GLAPIENTRY Error(GLenum code, void* user) { static_cast<Tessellation*>(user)->error = code; }
    // Present only so that GLU hands out independent triangles.
    static void GLAPIENTRY EdgeFlag(GLboolean, void*) {}
    static void GLAPIENTRY Begin(GLenum, void*) {}
    static void GLAPIENTRY End(void*) {}
};

int Tessellate(const std::vector<std::vector<std::array<double, 2>>>& contours, std::vector<float>& triangles)
{
    triangles.clear();
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr) return GLU_OUT_OF_MEMORY;
    Tessellation t;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&Tessellation::Begin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&Tessellation::End));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&Tessellation::Vertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&Tessellation::Combine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&Tessellation::Error));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&Tessellation::EdgeFlag));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tess, &t);
    for (const auto& contour : contours) {
        size_t count = contour.size();
        if (count > 1 && contour.front() == contour.back()) --count;  // closed implicitly
        if (count < 3) continue;
        gluTessBeginContour(tess);
        for (size_t i = 0; i < count; ++i) {
            t.vertices.push_back({contour[i][0], contour[i][1], 0.0});
            gluTessVertex(tess, t.vertices.back().data(), t.vertices.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (t.error != 0) return static_cast<int>(t.error);

    for (size_t i = 0; i + 2 < t.output.size(); i += 3) {
        const GLdouble* a = t.output[i];
        const GLdouble* b = t.output[i + 1];
        const GLdouble* c = t.output[i + 2];
        const double area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        if (area == 0.0) continue;
        if (area < 0.0) std::swap(b, c);  // front faces are counter-clockwise
        for (const GLdouble* p : {a, b, c}) {
            triangles.push_back(static_cast<float>(p[0]));
            triangles.push_back(static_cast<float>(p[1]));
        }
    }
    return 0;
}

}  // namespace

u32 BG_GlyphOutlines::Windows1252ToUnicode(u8 code)
{
    if (code >= 0x80 && code <= 0x9F) return kCodes80To9F[code - 0x80];
    return code;
}

BG_GlyphOutlines::BG_GlyphOutlines() : mLibrary(new Library) {}

BG_GlyphOutlines::~BG_GlyphOutlines()
{
    if (mLibrary->face != nullptr) FT_Done_Face(mLibrary->face);
    if (mLibrary->library != nullptr) FT_Done_FreeType(mLibrary->library);
    if (mLibrary->config != nullptr) FcConfigDestroy(mLibrary->config);
    delete mLibrary;
}

int BG_GlyphOutlines::Open(const std::string& faceName, bool bold)
{
    if (mLibrary->library == nullptr) {
        if (FT_Error error = FT_Init_FreeType(&mLibrary->library)) {
            mLibrary->library = nullptr;
            return error;
        }
    }
    if (mLibrary->config == nullptr) {
        mLibrary->config = FcInitLoadConfigAndFonts();
        if (mLibrary->config == nullptr) return FT_Err_Cannot_Open_Resource;
    }
    FaceMatch match;
    bool found = MatchFace(mLibrary->config, faceName, bold, match);
    const bool sameFamily = found && strcasecmp(match.family.c_str(), faceName.c_str()) == 0;
    if (!found || (!sameFamily && !match.monospacedOutline)) {
        const char* fallback = "DejaVu Sans Mono";
        std::fprintf(stderr, "Clavorune: no monospaced outline face for \"%s\"%s; using %s%s\n", faceName.c_str(),
                     bold ? " bold" : "", fallback, bold ? " Bold" : "");
        found = MatchFace(mLibrary->config, fallback, bold, match);
    }
    if (!found) return FT_Err_Cannot_Open_Resource;

    if (mLibrary->face != nullptr) {
        FT_Done_Face(mLibrary->face);
        mLibrary->face = nullptr;
    }
    if (FT_Error error = FT_New_Face(mLibrary->library, match.file.c_str(), match.index, &mLibrary->face)) {
        mLibrary->face = nullptr;
        return error;
    }
    if (!FT_IS_SCALABLE(mLibrary->face)) {
        FT_Done_Face(mLibrary->face);
        mLibrary->face = nullptr;
        return FT_Err_Invalid_File_Format;
    }
    mFileName = match.file;
    mFamilyName = match.family;
    // The face is open: fontconfig's lists are not needed any more, and the
    // outlines may be kept for the whole run.
    FcConfigDestroy(mLibrary->config);
    mLibrary->config = nullptr;
    return 0;
}

namespace {

// The face's glyph of a Windows-1252 code; 0 (the missing glyph) for control
// codes and unassigned codes, which draw nothing.
FT_UInt GlyphIndex(FT_Face face, u8 code)
{
    const u32 unicode = BG_GlyphOutlines::Windows1252ToUnicode(code);
    const bool printable = unicode >= 0x20 && unicode != 0x7F;
    return printable ? FT_Get_Char_Index(face, unicode) : 0;
}

}  // namespace

int BG_GlyphOutlines::Measure(u8 code, BG_GlyphShape& shape)
{
    shape = BG_GlyphShape();
    FT_Face face = mLibrary->face;
    if (face == nullptr) return FT_Err_Invalid_Face_Handle;
    const FT_UInt index = GlyphIndex(face, code);
    if (FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
        return error;
    }
    const double em = face->units_per_EM;
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    shape.advanceX = static_cast<float>(m.horiAdvance / em);
    if (index == 0) return 0;
    shape.blackBoxX = static_cast<float>(m.width / em);
    shape.blackBoxY = static_cast<float>(m.height / em);
    shape.originX = static_cast<float>(m.horiBearingX / em);
    shape.originY = static_cast<float>(m.horiBearingY / em);
    return 0;
}

int BG_GlyphOutlines::Render(u8 code, u32 emX64, u32 emY64, int shiftX64, int shiftY64, BG_GlyphBitmap& bitmap)
{
    bitmap = BG_GlyphBitmap();
    FT_Face face = mLibrary->face;
    if (face == nullptr) return FT_Err_Invalid_Face_Handle;
    const FT_UInt index = GlyphIndex(face, code);
    if (index == 0) return 0;
    // 72 dots an inch: a point is a pixel.
    if (FT_Error error = FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(emX64), static_cast<FT_F26Dot6>(emY64), 72, 72)) {
        return error;
    }
    FT_Vector shift{shiftX64, shiftY64};
    FT_Set_Transform(face, nullptr, &shift);
    FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (error == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    }
    FT_Set_Transform(face, nullptr, nullptr);
    if (error != 0) return error;
    const FT_Bitmap& source = face->glyph->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY || source.width == 0 || source.rows == 0) return 0;
    bitmap.width = static_cast<int>(source.width);
    bitmap.rows = static_cast<int>(source.rows);
    bitmap.left = face->glyph->bitmap_left;
    bitmap.top = face->glyph->bitmap_top;
    bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
    for (int row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
        std::copy(line, line + bitmap.width, bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width);
    }
    return 0;
}

int BG_GlyphOutlines::Shape(u8 code, BG_GlyphShape& shape, double simplify)
{
    // Measuring leaves the glyph's unscaled outline loaded in the face.
    if (const int error = Measure(code, shape)) return error;
    FT_Face face = mLibrary->face;
    if (GlyphIndex(face, code) == 0) return 0;
    const double em = face->units_per_EM;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_contours == 0) return 0;

    OutlineWalker walker(em);
    FT_Outline_Funcs funcs{};
    funcs.move_to = &OutlineWalker::MoveTo;
    funcs.line_to = &OutlineWalker::LineTo;
    funcs.conic_to = &OutlineWalker::ConicTo;
    funcs.cubic_to = &OutlineWalker::CubicTo;
    if (FT_Error error = FT_Outline_Decompose(&face->glyph->outline, &funcs, &walker)) return error;
    for (auto& contour : walker.contours) Simplify(contour, simplify);
    return Tessellate(walker.contours, shape.triangles);
}
