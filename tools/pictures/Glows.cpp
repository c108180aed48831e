// The glows: the line-pointer, the particle spark, the glow of a held note,
// the pulsing ring of a waiting note and the star burst. All white with the
// light in the mask; the game colours them (yellow, green, orange, pink).
//
// The pointer's glow profile runs along the bitmap's vertical axis: it lies
// across a vertical staff as it is, and the game gives it one quarter turn
// on horizontal staffs. The round glows are the same in every turn.
#include <cmath>

#include "tools/pictures/Picture.h"
#include "tools/pictures/Style.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A band across the whole width, 1 x 2 LD, brightest along its middle.
void Pointer(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 2);
    const double stops[][3] = {{0.0, 0.85, 0.00}, {0.18, 0.9, 0.18}, {0.38, 1.0, 0.62},
                               {0.5, 1.0, 0.85},  {0.62, 1.0, 0.62}, {0.82, 0.9, 0.18},
                               {1.0, 0.85, 0.00}};
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s[0], s[1], s[1], s[1], s[2]);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// A four-pointed twinkle of the given size around (cx, cy).
void Twinkle(cairo_t* cr, double cx, double cy, double size, double waist)
{
    cairo_move_to(cr, cx, cy - size);
    cairo_curve_to(cr, cx + waist, cy - waist, cx + waist, cy - waist, cx + size, cy);
    cairo_curve_to(cr, cx + waist, cy + waist, cx + waist, cy + waist, cx, cy + size);
    cairo_curve_to(cr, cx - waist, cy + waist, cx - waist, cy + waist, cx - size, cy);
    cairo_curve_to(cr, cx - waist, cy - waist, cx - waist, cy - waist, cx, cy - size);
    cairo_close_path(cr);
}

// A soft spark, 1 x 1 LD.
void Particle(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    style::Glow(cr, 0.5, 0.5, 0.5, style::kWhite,
                {{0, 0.9}, {0.25, 0.55}, {0.6, 0.15}, {1, 0}});
    Twinkle(cr, 0.5, 0.5, 0.46, 0.06);
    style::Set(cr, style::kWhite);
    cairo_fill(cr);
}

// The glow round a held note, 4.6 x 4.6 LD: drawn under the note.
void Blust(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    style::Glow(cr, 2.3, 2.3, 2.3, style::kWhite,
                {{0, 0.8}, {0.35, 0.7}, {0.55, 0.45}, {0.8, 0.14}, {1, 0}});
}

// The ring round a waiting note, 4.6 x 4.6 LD; two ring sizes that the game
// alternates, so the ring seems to breathe.
void Aura(cairo_t* cr, unsigned frame, const BG_DrawKit&)
{
    const double ring = frame == 0 ? 1.45 : 1.85;  // radius in LD
    const double half = 0.42;                      // half width of the ring
    const double outer = ring + half;
    cairo_pattern_t* p = cairo_pattern_create_radial(2.3, 2.3, 0, 2.3, 2.3, outer);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, (ring - half) / outer, 1, 1, 1, 0.12);
    cairo_pattern_add_color_stop_rgba(p, (ring - 0.12) / outer, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, (ring + 0.06) / outer, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 2.3, 2.3, outer, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A star burst, 4 x 4 LD, growing over three frames.
void Explosion(cairo_t* cr, unsigned frame, const BG_DrawKit&)
{
    const double reach[] = {1.0, 1.5, 1.95};
    const double core[] = {0.55, 0.5, 0.35};
    const double R = reach[frame];
    style::Glow(cr, 2, 2, R, style::kWhite, {{0, 0.85}, {0.4, 0.45}, {1, 0}});
    const int rays = 12;
    for (int i = 0; i < rays; ++i) {
        const double a = 2 * kPi * i / rays + frame * 0.13;
        const double len = (i % 2 == 0 ? 1.0 : 0.7) * R;
        const double w = 0.16 / (1 + frame * 0.35);
        const double inner = core[frame] * 0.5;
        cairo_move_to(cr, 2 + inner * std::cos(a - w * 2), 2 + inner * std::sin(a - w * 2));
        cairo_line_to(cr, 2 + len * std::cos(a), 2 + len * std::sin(a));
        cairo_line_to(cr, 2 + inner * std::cos(a + w * 2), 2 + inner * std::sin(a + w * 2));
        cairo_close_path(cr);
    }
    style::Set(cr, style::kWhite);
    cairo_fill(cr);
    cairo_arc(cr, 2, 2, core[frame], 0, 2 * kPi);
    cairo_fill(cr);
    if (frame == 2) {  // sparks flying off at the ends
        for (int i = 0; i < rays; i += 2) {
            const double a = 2 * kPi * (i + 1) / rays + frame * 0.13;
            Twinkle(cr, 2 + 1.7 * std::cos(a), 2 + 1.7 * std::sin(a), 0.22, 0.04);
        }
        cairo_fill(cr);
    }
}

BG_PictureDef Glowing(const char* stem, unsigned frames, int px, int py, double wLd, double hLd,
                      void (*draw)(cairo_t*, unsigned, const BG_DrawKit&), BG_Colour tint)
{
    BG_PictureDef d;
    d.stem = stem;
    d.frames = frames;
    d.series = frames > 1;
    d.pixelsX = px;
    d.pixelsY = py;
    d.widthLd = wLd;
    d.heightLd = hLd;
    d.draw = draw;
    d.tinted = true;
    d.tint = tint;
    return d;
}

}  // namespace

void AddGlowPictures(std::vector<BG_PictureDef>& out)
{
    out.push_back(Glowing("pointer", 1, 16, 64, 1, 2, Pointer, {1, 1, 0, 1}));
    out.push_back(Glowing("particle", 1, 32, 32, 1, 1, Particle, {0.22, 0.55, 0.77, 1}));
    out.push_back(Glowing("blust", 1, 128, 128, 4.6, 4.6, Blust, {0, 1, 0, 1}));
    out.push_back(Glowing("aura", 2, 128, 128, 4.6, 4.6, Aura, {1, 0.7, 0.2, 1}));
    out.push_back(Glowing("explosion", 3, 128, 128, 4, 4, Explosion, {0.3, 1, 0.3, 1}));
}
