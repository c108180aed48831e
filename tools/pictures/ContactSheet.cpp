#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tools/pictures/Output.h"

namespace {

constexpr double kPixelsPerLd = 32;
constexpr int kGap = 10;
constexpr int kLabel = 16;
constexpr int kSheetWidth = 1500;

// The frame as an ARGB surface: image colours with alpha = 255 - mask red.
cairo_surface_t* Composite(const BG_RenderedFrame& f, const BG_Colour* tint)
{
    const int w = f.image.Width(), h = f.image.Height();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const BG_Rgb c = f.image.At(x, y);
            double a = (255 - f.mask.At(x, y).r) / 255.0;
            double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
            if (tint) {
                r *= tint->r;
                g *= tint->g;
                b *= tint->b;
                a *= tint->a;
            }
            auto byte = [&](double v) { return static_cast<uint32_t>(v * a * 255 + 0.5); };
            row[x] = static_cast<uint32_t>(a * 255 + 0.5) << 24 | byte(r) << 16 | byte(g) << 8 |
                     byte(b);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

void Checkerboard(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    const double cell = 8;
    for (int j = 0; j * cell < h; ++j)
        for (int i = 0; i * cell < w; ++i) {
            const double v = (i + j) % 2 ? 0.78 : 0.92;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * cell, y + j * cell, cell, cell);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

void DrawStretched(cairo_t* cr, cairo_surface_t* picture, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / cairo_image_surface_get_width(picture),
                h / cairo_image_surface_get_height(picture));
    cairo_set_source_surface(cr, picture, 0, 0);
    // the game filters its textures by nearest texel
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

struct Cell {
    const BG_SheetEntry* entry;
    int x, y, w, h;      // the picture's place on the sheet
    int panels;          // 1, or 2 with the tinted view
};

}  // namespace

void WriteContactSheet(const std::string& path, const std::vector<BG_SheetEntry>& entries)
{
    // lay the cells out in rows
    std::vector<Cell> cells;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const BG_SheetEntry& e : entries) {
        const int w = std::max(8, static_cast<int>(e.def->widthLd * kPixelsPerLd));
        const int h = std::max(8, static_cast<int>(e.def->heightLd * kPixelsPerLd));
        const int panels = e.def->tinted ? 2 : 1;
        const int cellWidth = std::max(panels * (w + 4), 70);
        if (x + cellWidth > kSheetWidth - kGap) {
            x = kGap;
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        cells.push_back({&e, x, y, w, h, panels});
        x += cellWidth + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    const int height = y + rowHeight + kLabel + kGap;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.65);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (const Cell& c : cells) {
        const BG_SheetEntry& e = *c.entry;
        Checkerboard(cr, c.x, c.y, c.w, c.h);
        cairo_surface_t* plain = Composite(e.pixels, nullptr);
        DrawStretched(cr, plain, c.x, c.y, c.w, c.h);
        cairo_surface_destroy(plain);
        if (c.panels == 2) {
            const int tx = c.x + c.w + 4;
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, tx, c.y, c.w, c.h);
            cairo_fill(cr);
            cairo_surface_t* tinted = Composite(e.pixels, &e.def->tint);
            DrawStretched(cr, tinted, tx, c.y, c.w, c.h);
            cairo_surface_destroy(tinted);
        }
        std::string label = e.def->stem;
        if (e.def->frames > 1)
            label += " " + std::to_string(e.frame);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, c.x, c.y + c.h + 12);
        cairo_show_text(cr, label.c_str());
    }
    cairo_destroy(cr);
    WritePng(path, sheet);
    cairo_surface_destroy(sheet);
}

void WritePng(const std::string& path, cairo_surface_t* surface)
{
    const std::string temporary = path + ".part";
    if (cairo_surface_write_to_png(surface, temporary.c_str()) != CAIRO_STATUS_SUCCESS ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}
