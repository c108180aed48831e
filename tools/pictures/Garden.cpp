// The flower garden of the beginner levels: flowers opening in five frames,
// the buds, the note names written on them, the limit marker and the result
// badges. Flowers, badges and the limit keep their own colours; the buds
// and note names are white so the game can colour them.
//
// The game gives the flowers and buds one quarter turn (clockwise) on
// vertical staffs; they are drawn radially symmetric so the turn does not
// show. The limit marker points right as drawn; the game turns it for the
// other end of the range and for the browser's "more" marks.
#include "tools/pictures/Garden.h"

#include <cmath>

#include "tools/pictures/Picture.h"
#include "tools/pictures/Style.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A petal: an egg shape from near the centre out to `length`, `width` wide,
// pointing along angle a.
void PetalPath(cairo_t* cr, double cx, double cy, double a, double start, double length,
               double width)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    const double w = width / 2;
    cairo_move_to(cr, start, 0);
    cairo_curve_to(cr, start + 0.15 * length, -w * 1.1, length * 0.85, -w * 1.2, length, 0);
    cairo_curve_to(cr, length * 0.85, w * 1.2, start + 0.15 * length, w * 1.1, start, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Leaves(cairo_t* cr, double cx, double cy, double length, double width, int count,
            double turn)
{
    for (int i = 0; i < count; ++i) {
        PetalPath(cr, cx, cy, turn + 2 * kPi * i / count, 0, length, width);
        style::FillShaded(cr, style::kGreenLight, style::kGreen, cx, cy, length);
        style::Outline(cr, style::kGreenDark, 0.045 * length + 0.03);
    }
}

}  // namespace

void DrawFlower(cairo_t* cr, double cx, double cy, double radius, unsigned frame, bool red)
{
    using namespace style;
    const BG_Colour base = red ? kRed : kBlue;
    const BG_Colour light = red ? kRedLight : kBlueLight;
    const BG_Colour dark = red ? kRedDark : kBlueDark;
    const double t = frame / 4.0;
    const double line = 0.05 * radius;

    // green sepals behind; they show most while the bud is closed
    Leaves(cr, cx, cy, radius * (0.55 + 0.3 * t), radius * (0.3 + 0.1 * t), 5, -kPi / 2 + kPi / 5);

    if (frame == 0) {  // the closed bud, its petals folded into a swirl
        const double r = 0.36 * radius;
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        FillShaded(cr, light, base, cx, cy, r);
        Outline(cr, dark, line);
        for (int i = 0; i < 3; ++i) {
            const double a = 2 * kPi * i / 3 - kPi / 2;
            cairo_arc(cr, cx + 0.45 * r * std::cos(a), cy + 0.45 * r * std::sin(a), 0.55 * r,
                      a + 0.6, a + 2.2);
            Outline(cr, dark, 0.7 * line);
        }
        Shine(cr, cx - 0.35 * r, cy - 0.4 * r, 0.35 * r, 0.25 * r, 0.8);
        return;
    }

    const int petals = 6;
    const double length = radius * (0.5 + 0.48 * t);
    const double width = length * (0.75 + 0.1 * t);
    const double twist = (1 - t) * 0.5;
    for (int ring = 0; ring < 2; ++ring) {  // a back ring shows between the front petals
        for (int i = 0; i < petals; ++i) {
            const double a = -kPi / 2 + twist + 2 * kPi * (i + 0.5 * ring) / petals;
            const double len = ring == 0 ? length * 0.92 : length;
            PetalPath(cr, cx, cy, a, 0, len, ring == 0 ? width * 0.9 : width);
            const BG_Colour fill = ring == 0 ? Mix(base, dark, 0.25) : base;
            FillShaded(cr, light, fill, cx + 0.3 * len * std::cos(a), cy + 0.3 * len * std::sin(a),
                       len);
            Outline(cr, dark, line);
        }
    }
    // the heart of the flower grows as it opens
    const double heart = radius * (0.14 + 0.12 * t);
    cairo_arc(cr, cx, cy, heart, 0, 2 * kPi);
    FillShaded(cr, kSunLight, kSun, cx, cy, heart);
    Outline(cr, kOrange, line);
    for (int i = 0; i < 6; ++i) {  // seeds
        const double a = 2 * kPi * i / 6 + 0.3;
        cairo_arc(cr, cx + 0.5 * heart * std::cos(a), cy + 0.5 * heart * std::sin(a),
                  0.1 * heart, 0, 2 * kPi);
    }
    Set(cr, Alpha(kOrange, 0.8));
    cairo_fill(cr);
    Shine(cr, cx - 0.3 * heart, cy - 0.35 * heart, 0.35 * heart, 0.25 * heart, 0.7);
}

namespace {

void Flower(cairo_t* cr, unsigned frame, bool red) { DrawFlower(cr, 2, 2, 1.92, frame, red); }

// Laid over the bright bud (a tinted disc of the same size) while the key
// is held: a rim of light and a shine, mostly see-through.
void BudLight(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(1, 1, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0.15);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.1);
    cairo_pattern_add_color_stop_rgba(p, 0.86, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    style::Shine(cr, 0.68, 0.62, 0.32, 0.22, 0.95);
    cairo_move_to(cr, 1.35, 0.35);  // a twinkle on the rim
    cairo_curve_to(cr, 1.42, 0.5, 1.45, 0.53, 1.6, 0.6);
    cairo_curve_to(cr, 1.45, 0.67, 1.42, 0.7, 1.35, 0.85);
    cairo_curve_to(cr, 1.28, 0.7, 1.25, 0.67, 1.1, 0.6);
    cairo_curve_to(cr, 1.25, 0.53, 1.28, 0.5, 1.35, 0.35);
    style::Set(cr, style::kWhite);
    cairo_fill(cr);
}

// A closed bud in greys, for the game to colour.
void BudDark(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    for (int i = 0; i < 5; ++i) {
        PetalPath(cr, 1, 1, -kPi / 2 + kPi / 5 + 2 * kPi * i / 5, 0, 0.95, 0.42);
        style::FillShaded(cr, {0.85, 0.85, 0.85}, {0.6, 0.6, 0.6}, 1, 1, 0.95);
        style::Outline(cr, {0.3, 0.3, 0.3}, 0.06);
    }
    cairo_arc(cr, 1, 1, 0.55, 0, 2 * kPi);
    style::FillShaded(cr, style::kWhite, {0.72, 0.72, 0.72}, 1, 1, 0.55);
    style::Outline(cr, {0.3, 0.3, 0.3}, 0.06);
}

// A little sprout: a pause in the garden.
void Sprout(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    using namespace style;
    cairo_move_to(cr, 1, 1.85);
    cairo_curve_to(cr, 1.02, 1.4, 0.98, 1.2, 1.0, 0.95);
    Outline(cr, kGreenDark, 0.14);
    PetalPath(cr, 1.0, 0.98, -kPi * 0.85, 0, 0.8, 0.48);
    FillShaded(cr, kGreenLight, kGreen, 0.7, 0.8, 0.6);
    Outline(cr, kGreenDark, 0.06);
    PetalPath(cr, 1.0, 0.98, -kPi * 0.18, 0, 0.85, 0.5);
    FillShaded(cr, kGreenLight, kGreen, 1.3, 0.75, 0.6);
    Outline(cr, kGreenDark, 0.06);
    cairo_save(cr);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 1, 1.9 / 0.35, 0.55, 0, 2 * kPi);
    cairo_restore(cr);
    Set(cr, {0.55, 0.38, 0.22, 1});
    cairo_fill(cr);
}

// The limit marker, 1.4 x 1.4 LD: a plump arrow head pointing right.
void Limit(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    using namespace style;
    cairo_move_to(cr, 0.3, 0.22);
    cairo_line_to(cr, 1.18, 0.7);
    cairo_line_to(cr, 0.3, 1.18);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.26);
    const BG_Colour red{0.62, 0.06, 0.1, 1};
    Set(cr, {0.4, 0.02, 0.06, 1});
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 0.12);
    FillShaded(cr, {0.93, 0.42, 0.42, 1}, red, 0.6, 0.7, 0.6);
    Set(cr, red);
    cairo_stroke(cr);
    Shine(cr, 0.52, 0.55, 0.2, 0.12, 0.55);
}

// A note name: white letters with a dark outline, 2 x 2 LD. One size for a
// whole set, so that "do" and "sol" look like the same handwriting.
void NoteName(cairo_t* cr, const char* text, double size)
{
    style::CentredTextPath(cr, text, 1.0, 1.0, 1.9, 1.9, size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.22);
    style::Set(cr, {0.12, 0.1, 0.14, 1});
    cairo_stroke_preserve(cr);
    style::Set(cr, style::kWhite);
    cairo_fill(cr);
}

// A rosette badge with a flower, red for notes on a line, blue for spaces.
void Badge(cairo_t* cr, unsigned frame, const BG_DrawKit&)
{
    using namespace style;
    const bool red = frame == 0;
    const BG_Colour base = red ? kRed : kBlue;
    const BG_Colour light = red ? kRedLight : kBlueLight;
    const BG_Colour dark = red ? kRedDark : kBlueDark;
    const int bumps = 14;
    for (int i = 0; i <= bumps * 8; ++i) {
        const double a = 2 * kPi * i / (bumps * 8);
        const double r = 0.9 + 0.06 * std::cos(a * bumps);
        const double x = 1 + r * std::cos(a), y = 1 + r * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    FillShaded(cr, light, base, 1, 1, 0.95);
    Outline(cr, dark, 0.06);
    cairo_arc(cr, 1, 1, 0.66, 0, 2 * kPi);
    FillShaded(cr, kWhite, kCream, 1, 1, 0.66);
    Outline(cr, dark, 0.04);
    DrawFlower(cr, 1, 1, 0.58, 4, red);
}

BG_PictureDef Own(const char* stem, unsigned frames, int px, int py, double wLd, double hLd,
                  std::function<void(cairo_t*, unsigned, const BG_DrawKit&)> draw)
{
    BG_PictureDef d;
    d.stem = stem;
    d.frames = frames;
    d.series = frames > 1;
    d.pixelsX = px;
    d.pixelsY = py;
    d.widthLd = wLd;
    d.heightLd = hLd;
    d.draw = std::move(draw);
    return d;
}

double NameSize(std::initializer_list<const char*> names)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    double size = 1e9;
    for (const char* n : names)
        size = std::min(size, style::CentredTextPath(cr, n, 1, 1, 1.76, 1.5));
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return size;
}

}  // namespace

void AddGardenPictures(std::vector<BG_PictureDef>& out)
{
    out.push_back(Own("flower_red", 5, 128, 128, 4, 4,
                      [](cairo_t* cr, unsigned f, const BG_DrawKit&) { Flower(cr, f, true); }));
    out.push_back(Own("flower_blue", 5, 128, 128, 4, 4,
                      [](cairo_t* cr, unsigned f, const BG_DrawKit&) { Flower(cr, f, false); }));
    BG_PictureDef light = Own("bud_light", 1, 64, 64, 2, 2, BudLight);
    light.tinted = true;  // shown over the bright bud in the picture's white
    light.tint = {1, 1, 1, 1};
    light.ground = {1.0, 0.1, 0.1, 1};
    out.push_back(light);
    BG_PictureDef dark = Own("bud_dark", 1, 64, 64, 2, 2, BudDark);
    dark.tinted = true;
    dark.tint = {0.3, 0, 0, 1};
    out.push_back(dark);
    out.push_back(Own("rest", 1, 64, 64, 2, 2, Sprout));
    BG_PictureDef limit = Own("limit", 1, 64, 64, 1.4, 1.4, Limit);
    limit.tinted = true;  // red on the staff, its own colours in the browser
    limit.tint = {0.8, 0, 0, 1};
    out.push_back(limit);
    out.push_back(Own("result", 2, 64, 64, 2, 2, Badge));

    const double italian = NameSize({"do", "re", "mi", "fa", "sol", "la", "ti"});
    const double letters = NameSize({"C", "D", "E", "F", "G", "A", "B"});
    for (const char* n : {"do", "re", "mi", "fa", "sol", "la", "ti"}) {
        BG_PictureDef d = Own(n, 1, 64, 64, 2, 2, [n, italian](cairo_t* cr, unsigned, const BG_DrawKit&) {
            NoteName(cr, n, italian);
        });
        d.tinted = true;
        d.tint = {1, 1, 0, 1};
        out.push_back(d);
    }
    for (const char* n : {"C", "D", "E", "F", "G", "A", "B"}) {
        BG_PictureDef d = Own(n, 1, 64, 64, 2, 2, [n, letters](cairo_t* cr, unsigned, const BG_DrawKit&) {
            NoteName(cr, n, letters);
        });
        d.tinted = true;
        d.tint = {1, 1, 0, 1};
        out.push_back(d);
    }
}
