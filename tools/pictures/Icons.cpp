// The program icons: the game's (a flower and a note over piano keys) and
// the settings program's (three sliders over piano keys), drawn in the same
// style as the game's pictures.
#include <cmath>

#include "tools/pictures/Garden.h"
#include "tools/pictures/Output.h"
#include "tools/pictures/Style.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void RoundedSquare(cairo_t* cr, double x, double y, double size, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + size - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, x + size - radius, y + size - radius, radius, 0, kPi / 2);
    cairo_arc(cr, x + radius, y + size - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, x + radius, y + radius, radius, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void Tile(cairo_t* cr, const BG_Colour& top, const BG_Colour& bottom)
{
    RoundedSquare(cr, 0.04, 0.04, 0.92, 0.17);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0.04, 0, 0.96);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    style::Outline(cr, style::kInk, 0.03);
}

// Seven white keys with their five black keys in the band y0..y1.
void Keys(cairo_t* cr, double y0, double y1)
{
    using namespace style;
    const double x0 = 0.12, x1 = 0.88, w = (x1 - x0) / 7;
    for (int i = 0; i < 7; ++i) {
        cairo_rectangle(cr, x0 + i * w, y0, w, y1 - y0);
        Set(cr, kWhite);
        cairo_fill_preserve(cr);
        Outline(cr, kInk, 0.018);
    }
    for (int i : {1, 2, 4, 5, 6}) {
        cairo_rectangle(cr, x0 + i * w - 0.3 * w, y0, 0.6 * w, 0.6 * (y1 - y0));
        Set(cr, kInk);
        cairo_fill(cr);
    }
}

void GameIcon(cairo_t* cr, const BG_DrawKit& kit)
{
    using namespace style;
    Tile(cr, {0.62, 0.84, 1.0, 1}, kCream);
    Keys(cr, 0.64, 0.9);
    DrawFlower(cr, 0.34, 0.36, 0.23, 4, true);
    // an eighth note in ink
    const BG_GlyphBox head = kit.music.Bounds("noteheads.s2");
    const double s = 0.16 / head.Width();
    const double hx = 0.6, hy = 0.5;
    kit.music.AppendPath(cr, "noteheads.s2", hx, hy, s, s);
    const double stemX = hx + head.right * s - 0.012;
    cairo_rectangle(cr, stemX - 0.012, hy - 0.34, 0.024, 0.33);
    kit.music.AppendPath(cr, "flags.u3", stemX + 0.012, hy - 0.34, s * 0.9, s * 0.9);
    Set(cr, kInk);
    cairo_fill(cr);
}

void TuningIcon(cairo_t* cr)
{
    using namespace style;
    Tile(cr, {0.74, 0.92, 0.66, 1}, kCream);
    Keys(cr, 0.64, 0.9);
    const BG_Colour knobs[] = {kRed, kBlue, kSun};
    const double at[] = {0.35, 0.68, 0.5};
    for (int i = 0; i < 3; ++i) {
        const double y = 0.18 + i * 0.14;
        cairo_move_to(cr, 0.18, y);
        cairo_line_to(cr, 0.82, y);
        Outline(cr, kInk, 0.05);
        cairo_move_to(cr, 0.18, y);
        cairo_line_to(cr, 0.82, y);
        Outline(cr, {0.9, 0.9, 0.85, 1}, 0.022);
        const double x = 0.18 + at[i] * 0.64;
        cairo_arc(cr, x, y, 0.055, 0, 2 * kPi);
        FillShaded(cr, Mix(knobs[i], kWhite, 0.55), knobs[i], x, y, 0.055);
        Outline(cr, kInk, 0.022);
    }
}

void WriteIcon(const std::string& path, int size, const std::function<void(cairo_t*)>& draw)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, size, size);
    draw(cr);
    cairo_destroy(cr);
    WritePng(path, s);
    cairo_surface_destroy(s);
}

}  // namespace

void WriteIcons(const std::string& folder, const BG_DrawKit& kit)
{
    for (int size : {48, 256}) {
        const std::string n = std::to_string(size);
        WriteIcon(folder + "/clavorune-" + n + ".png", size,
                  [&](cairo_t* cr) { GameIcon(cr, kit); });
        WriteIcon(folder + "/clavorune-tuning-" + n + ".png", size, TuningIcon);
    }
}
