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

// Stretches the picture onto the rectangle; quarter turns are clockwise,
// and a turned picture still fills the rectangle, as in the game.
void DrawStretched(cairo_t* cr, cairo_surface_t* picture, double x, double y, double w, double h,
                   int quarterTurns = 0, double alpha = 1)
{
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_rotate(cr, quarterTurns * 3.14159265358979323846 / 2);
    const bool across = quarterTurns % 2 != 0;
    cairo_scale(cr, (across ? h : w) / cairo_image_surface_get_width(picture),
                (across ? w : h) / cairo_image_surface_get_height(picture));
    cairo_translate(cr, -cairo_image_surface_get_width(picture) / 2.0,
                    -cairo_image_surface_get_height(picture) / 2.0);
    cairo_set_source_surface(cr, picture, 0, 0);
    // the game filters its textures by nearest texel
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// A few bars of the game's screens put together from the pictures the way
// the game places them, at a typical screen size (kSceneLd pixels per line
// distance), to judge the set in use.
constexpr double kSceneLd = 14;
constexpr int kSceneHeight = 460;

class Scene {
public:
    Scene(cairo_t* cr, const std::vector<BG_SheetEntry>& entries, double top)
        : mCr(cr), mEntries(entries), mTop(top)
    {
    }

    // Centre (x, line) of a staff whose top line (45) lies at `staffTop`.
    double Y(double line) const { return mStaffTop + (45 - line) * kSceneLd; }

    void Staff(double staffTop, double x0, double x1, BG_Colour lineColour, double ratio)
    {
        mStaffTop = staffTop;
        cairo_set_source_rgb(mCr, 1, 1, 1);
        cairo_rectangle(mCr, x0, Y(49), x1 - x0, Y(33) - Y(49));
        cairo_fill(mCr);
        const double thick = 2 * ratio * kSceneLd / (ratio + 1);
        for (int line = 37; line <= 45; line += 2) {
            cairo_set_source_rgb(mCr, lineColour.r, lineColour.g, lineColour.b);
            cairo_rectangle(mCr, x0, Y(line) - thick / 2, x1 - x0, thick);
            cairo_fill(mCr);
        }
    }

    void Block(double cx, double cy, double w, double h, BG_Colour c)
    {
        cairo_set_source_rgba(mCr, c.r, c.g, c.b, c.a);
        cairo_rectangle(mCr, cx - w / 2, cy - h / 2, w, h);
        cairo_fill(mCr);
    }

    // Draws picture `stem` frame `frame` centred on (cx, cy), wLd x hLd.
    void Put(const std::string& stem, unsigned frame, double cx, double cy, double wLd, double hLd,
             BG_Colour tint = {1, 1, 1, 1}, int turns = 0, bool opaque = false)
    {
        for (const BG_SheetEntry& e : mEntries) {
            if (e.def->stem != stem || e.frame != frame)
                continue;
            BG_RenderedFrame f = e.pixels;
            if (opaque)  // drawn without transparency, as a tile
                for (int y = 0; y < f.mask.Height(); ++y)
                    for (int x = 0; x < f.mask.Width(); ++x)
                        f.mask.At(x, y) = {0, 0, 0};
            cairo_surface_t* s = Composite(f, &tint);
            const double w = wLd * kSceneLd, h = hLd * kSceneLd;
            DrawStretched(mCr, s, cx - w / 2, cy - h / 2, w, h, turns);
            cairo_surface_destroy(s);
            return;
        }
        throw std::runtime_error("the scene needs the picture " + stem);
    }

    void TrueNotes(double staffTop)
    {
        const BG_Colour black{0, 0, 0, 1};
        const double ld = kSceneLd, w = 2 * ld;
        Staff(staffTop, 10, 790, {0.3, 0.3, 0.3, 1}, 0.2);
        Put("treble_key", 0, 10 + 2 * ld, Y(41), 4, 12, {0, 0, 0, 0.5});
        Put("diez", 0, 10 + 5 * ld, Y(45), 2, 4, {0.3, 0.3, 0.3, 1});
        Put("bemol", 0, 10 + 7 * ld, Y(42) - ld, 2, 4, {0.3, 0.3, 0.3, 1});
        // quarter notes, stems up and down, a dotted one, ties
        auto stemUp = [&](double x, double line, double L) {
            const double height = (L / 2 - 0.1) * w;
            Block(x + 0.415 * w, Y(line) - 0.1 * w - height / 2, 0.15 * w, height, black);
            return std::pair{x + 0.415 * w, Y(line) - 0.1 * w - height};
        };
        auto stemDown = [&](double x, double line, double L) {
            const double height = (L / 2 - 0.1) * w;
            Block(x - 0.42 * w, Y(line) + 0.1 * w + height / 2, 0.15 * w, height, black);
        };
        double x = 150;
        Put("note_black", 0, x, Y(37), 2, 2, black);
        stemUp(x, 37, 7);
        Put("liga", 0, x + 1.5 * w, Y(37) + 0.75 * w, 3 * w / ld, 1, black);
        x += 3 * w;
        Put("note_black", 0, x, Y(37), 2, 2, black);
        stemUp(x, 37, 7);
        Put("circle", 0, x + w, Y(37) - 0.25 * w, 0.5, 0.5, black);
        x += 2.4 * w;
        Put("note_white", 0, x, Y(44), 2, 2, black);
        stemDown(x, 44, 7);
        x += 2 * w;
        Put("bekar", 0, x - 0.5 * w - ld, Y(40), 2, 4, black);
        Put("note_black", 0, x, Y(40), 2, 2, black);
        // an eighth with its flag, a sixteenth with two
        auto [sx, stemTop] = stemUp(x, 40, 7);
        Put("note_flag", 0, sx + (0.15 * w + 0.7 * w) / 2, stemTop + w, 1.4, 4, black);
        x += 2.2 * w;
        Put("note_black", 0, x, Y(38), 2, 2, black);
        auto [sx2, top2] = stemUp(x, 38, 8);
        Put("note_flag", 0, sx2 + (0.15 * w + 0.7 * w) / 2, top2 + w, 1.4, 4, black);
        Put("note_flag", 0, sx2 + (0.15 * w + 0.7 * w) / 2, top2 + w + 0.5 * w, 1.4, 4, black);
        x += 2.2 * w;
        Put("note_white", 0, x, Y(41), 2, 2, black);
        // rests: quarter, eighth, sixteenth, sixty-fourth
        x += 2.4 * w;
        Put("pause_quarter", 0, x, Y(41) + 0.25 * w, 2, 6, black);
        for (int heads : {1, 2, 4}) {
            x += 1.8 * w;
            double hx = x, hy = Y(41) + 0.25 * w;
            for (int i = 0; i < heads; ++i) {
                if (i > 0) {
                    hx -= 0.421875 * w;
                    hy += w;
                }
                Put("pause_eight_head", 0, hx, hy, 2, 2, black);
            }
            Put("pause_eight_stick", 0, hx, hy + w, 2, 2, black);
        }
        x += 1.8 * w;
        Block(x, Y(43) - 0.25 * w, w, 0.5 * w, black);  // a whole rest
        Put("limit", 0, x + 1.5 * w, Y(44), 1.4, 1.4, {0.8, 0, 0, 1});
        Put("limit", 0, x + 1.5 * w, Y(38), 1.4, 1.4, {0.8, 0, 0, 1}, 2);
    }

    void Flowers(double staffTop)
    {
        const double ld = kSceneLd, w = 2 * ld;
        Staff(staffTop, 10, 790, {0, 0.7, 0, 1}, 1.0);
        const double pointerX = 150;
        Put("pointer", 0, pointerX, (Y(49) + Y(33)) / 2, 1, 16, {1, 1, 0, 1}, 1);
        Put("treble_key", 0, 10 + 2 * ld, Y(41), 4, 12, {0, 0, 0, 0.5});
        // a held note with its glow, a waiting one with its ring
        Put("blust", 0, pointerX, Y(39), 4.6, 4.6, {0, 1, 0, 1});
        Put("flower_red", 2, pointerX, Y(39), 4, 4);
        Put("sol", 0, pointerX, Y(39), 2, 2, {1, 1, 0, 1});
        Put("aura", 1, pointerX, Y(44), 4.6, 4.6, {1, 0.5, 1, 1});
        Put("circle", 0, pointerX, Y(44), 2, 2, {0.3, 0.3, 1.0, 1});
        Put("bud_light", 0, pointerX, Y(44), 2, 2);
        Put("D", 0, pointerX, Y(44), 2, 2, {1, 1, 0, 1});
        // notes on their way: dark buds, then flowers past the pointer
        const char* names[] = {"la", "ti", "do", "re", "mi"};
        for (int i = 0; i < 5; ++i) {
            const int line = 40 + i;
            const double x = 250 + i * 2.4 * w;
            const bool onLine = line % 2 == 1;
            Put("circle", 0, x, Y(line), 2, 2, onLine ? BG_Colour{0.3, 0, 0, 1} : BG_Colour{0, 0, 0.3, 1});
            Put(names[i], 0, x, Y(line), 2, 2, {1, 1, 0, 1});
        }
        for (int i = 0; i < 5; ++i) {
            const int line = 36 + i;
            const double x = 430 + i * 2.6 * w;
            Put(line % 2 ? "flower_red" : "flower_blue", i, x, Y(line), 4, 4);
            if (i == 2) {  // a sharp as the flower levels show it: an opaque yellow tile
                Put("diez", 0, x - 0.125 * w - 0.25 * w, Y(line) - 0.25 * w, 1, 1, {1, 1, 0, 1}, 0,
                    true);
            }
            Put(i == 2 ? "E" : i == 4 ? "G" : "F", 0, x, Y(line), 2, 2, {1, 1, 0, 1});
        }
        Put("spider", 1, pointerX + 0.0, Y(47), 2.4, 2.4);
        Put("butterfly", 0, pointerX - 3 * ld, Y(35), 2.4, 1.7);
        Put("ups", 3, 60, Y(35), 2.7, 2.7);
        for (int i = 0; i < 4; ++i)
            Put("result", i % 2, 770, Y(36) - i * 2.2 * ld, 2, 2);
    }

    void VerticalFlowers(double left)
    {
        // a vertical staff: lines run down the screen, notes fall to the pointer
        const double ld = kSceneLd;
        const double top = mTop + 10, bottom = mTop + kSceneHeight - 20;
        cairo_set_source_rgb(mCr, 1, 1, 1);
        cairo_rectangle(mCr, left, top, 18 * ld, bottom - top);
        cairo_fill(mCr);
        auto X = [&](double line) { return left + (line - 32) * ld; };
        for (int line = 37; line <= 45; line += 2) {
            cairo_set_source_rgb(mCr, 0, 0.7, 0);
            cairo_rectangle(mCr, X(line) - ld / 2, top, ld, bottom - top);
            cairo_fill(mCr);
        }
        const double pointerY = bottom - 80;
        Put("pointer", 0, X(41), pointerY, 18, 1, {1, 1, 0, 1});
        Put("treble_key", 0, X(41), top + 2 * ld, 12, 4, {0, 0, 0, 0.5}, 1);
        Put("diez", 0, X(45), top + 5 * ld, 4, 2, {0.3, 0.3, 0.3, 1}, 1);
        Put("aura", 0, X(39), pointerY, 4.6, 4.6, {1, 0.7, 0.2, 1});
        Put("circle", 0, X(39), pointerY, 2, 2, {1.0, 0.1, 0.1, 1}, 1);
        Put("G", 0, X(39), pointerY, 2, 2, {1, 1, 0, 1});
        Put("flower_blue", 3, X(42), pointerY - 60, 4, 4, {1, 1, 1, 1}, 1);
        Put("C", 0, X(42), pointerY - 60, 2, 2, {1, 1, 0, 1});
        Put("flower_red", 4, X(43), pointerY + 50, 4, 4, {1, 1, 1, 1}, 1);
        Put("circle", 0, X(44), top + 150, 2, 2, {0, 0, 0.3, 1}, 1);
        Put("limit", 0, X(37), top + 110, 1.4, 1.4, {0.8, 0, 0, 1}, 1);
    }

private:
    cairo_t* mCr;
    const std::vector<BG_SheetEntry>& mEntries;
    double mTop;
    double mStaffTop = 0;
};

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
    const int sceneTop = y + rowHeight + kLabel + kGap;
    const int height = sceneTop + kSceneHeight;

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
            const BG_Colour& g = e.def->ground;
            cairo_set_source_rgb(cr, g.r, g.g, g.b);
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
    Scene scene(cr, entries, sceneTop);
    scene.TrueNotes(sceneTop + 6 * kSceneLd);
    scene.Flowers(sceneTop + 22 * kSceneLd);
    scene.VerticalFlowers(830);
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
