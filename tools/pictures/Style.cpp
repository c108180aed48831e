#include "tools/pictures/Style.h"

#include <algorithm>

namespace style {

BG_Colour Mix(const BG_Colour& a, const BG_Colour& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

BG_Colour Alpha(const BG_Colour& c, double alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

void Set(cairo_t* cr, const BG_Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void FillShaded(cairo_t* cr, const BG_Colour& light, const BG_Colour& base, double cx, double cy,
                double r)
{
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - 0.35 * r, cy - 0.4 * r, 0.05 * r, cx, cy, 1.05 * r);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, light.a);
    cairo_pattern_add_color_stop_rgba(p, 1, base.r, base.g, base.b, base.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void Outline(cairo_t* cr, const BG_Colour& c, double width)
{
    Set(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, const BG_Colour& c,
          std::initializer_list<GlowStop> stops)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    for (const GlowStop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, c.r, c.g, c.b, c.a * s.alpha);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 6.283185307179586);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

double CentredTextPath(cairo_t* cr, const char* text, double cx, double cy, double maxWidth,
                       double maxHeight, double size)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_text_extents_t e;
    if (size <= 0) {
        cairo_set_font_size(cr, 1.0);
        cairo_text_extents(cr, text, &e);
        size = std::min(maxWidth / std::max(e.width, 1e-6), maxHeight / std::max(e.height, 1e-6));
    }
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text);
    return size;
}

}  // namespace style
