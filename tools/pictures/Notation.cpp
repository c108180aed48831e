// The notation pictures: the plain block, dots, ties, clefs, accidentals,
// note heads, the flag and the rests. The symbols come from the Emmentaler
// music font; all of them are drawn white, because the game colours them
// (black notes, half-transparent clefs, yellow accidental tiles, green ties).
//
// Quarter turns (clockwise) by the game on vertical staffs: the clefs, the
// sharp and the flat (key signatures), the tie arc, the note heads, flag,
// dot and rest parts are given one turn there; the drawings below are all
// upright, as on a horizontal staff.
#include <algorithm>
#include <cmath>

#include "tools/pictures/Picture.h"
#include "tools/pictures/Style.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fills a glyph white, its origin at (x, y) of the drawing, one font unit
// becoming sx across and sy down.
void FillGlyph(cairo_t* cr, const BG_DrawKit& kit, const char* name, double x, double y, double sx,
               double sy)
{
    kit.music.AppendPath(cr, name, x, y, sx, sy);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    style::Set(cr, style::kWhite);
    cairo_fill(cr);
}

// Scales a glyph so that, with its origin on the anchor line anchorY, it
// stays inside [x0, x1] x [y0, y1] and is centred across; draws it.
void FitGlyphOnLine(cairo_t* cr, const BG_DrawKit& kit, const char* name, double x0, double y0,
                    double x1, double y1, double anchorY, double stretchY = 1.0)
{
    const BG_GlyphBox b = kit.music.Bounds(name);
    double s = (x1 - x0) / b.Width();
    if (b.top > 0)
        s = std::min(s, (anchorY - y0) / (b.top * stretchY));
    if (b.bottom < 0)
        s = std::min(s, (y1 - anchorY) / (-b.bottom * stretchY));
    const double x = (x0 + x1) / 2 - (b.left + b.right) / 2 * s;
    FillGlyph(cr, kit, name, x, anchorY, s, s * stretchY);
}

// Scales a glyph's bounds onto the box [x0, x1] x [y0, y1] (each direction
// on its own) and draws it.
void StretchGlyph(cairo_t* cr, const BG_DrawKit& kit, const char* name, double x0, double y0,
                  double x1, double y1)
{
    const BG_GlyphBox b = kit.music.Bounds(name);
    const double sx = (x1 - x0) / b.Width();
    const double sy = (y1 - y0) / b.Height();
    FillGlyph(cr, kit, name, x0 - b.left * sx, y0 + b.top * sy, sx, sy);
}

void PlainBlock(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    style::Set(cr, style::kWhite);
    cairo_paint(cr);
}

// A disc for dots and flower buds: white with a gentle ball shading, so a
// tinted bud looks round while a black dot stays plain black.
void Disc(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    cairo_arc(cr, 1, 1, 0.94, 0, 2 * kPi);
    style::FillShaded(cr, style::kWhite, {0.80, 0.80, 0.80}, 1, 1, 0.94);
    cairo_new_path(cr);
}

// A tie: a thick "U" with pointed ends; the game stretches it to any length
// and mirrors it for ties above the notes. The box is 8 x 1 LD.
void TieArc(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    cairo_move_to(cr, 0.08, 0.12);
    cairo_curve_to(cr, 1.4, 1.22, 6.6, 1.22, 7.92, 0.12);
    cairo_curve_to(cr, 6.5, 0.78, 1.5, 0.78, 0.08, 0.12);
    cairo_close_path(cr);
    style::Set(cr, style::kWhite);
    cairo_fill(cr);
}

// The treble clef, 4 x 12 LD, its spiral round the G line a third up.
void TrebleClef(cairo_t* cr, unsigned, const BG_DrawKit& kit)
{
    FitGlyphOnLine(cr, kit, "clefs.G", 0.1, 0.15, 3.9, 11.85, 8.0);
}

// The bass clef, 4 x 6 LD, its dots round the F line two thirds up. The
// staff gives it only 4 LD of width, so it is narrowed rather than shrunk,
// to keep the dots in the spaces beside the F line.
void BassClef(cairo_t* cr, unsigned, const BG_DrawKit& kit)
{
    FitGlyphOnLine(cr, kit, "clefs.F", 0.1, 0.08, 3.9, 5.92, 2.0, 1.3);
}

// Accidentals, 2 x 4 LD, on a light ground: the flower levels show the sharp
// and flat as small opaque tiles, the staffs show them through the mask.
void Sharp(cairo_t* cr, unsigned, const BG_DrawKit& kit)
{
    FitGlyphOnLine(cr, kit, "accidentals.sharp", 0.15, 0.1, 1.85, 3.9, 2.0);
}

// The flat's bowl sits on its line a quarter of the way up its box.
void Flat(cairo_t* cr, unsigned, const BG_DrawKit& kit)
{
    FitGlyphOnLine(cr, kit, "accidentals.flat", 0.2, 0.1, 1.8, 3.95, 3.0);
}

void Natural(cairo_t* cr, unsigned, const BG_DrawKit& kit)
{
    FitGlyphOnLine(cr, kit, "accidentals.natural", 0.3, 0.1, 1.7, 3.9, 2.0);
}

// Note heads nearly fill their 2 x 2 LD box across: the stems stand at
// 0.42 of the width from the centre.
void FilledHead(cairo_t* cr, unsigned, const BG_DrawKit& kit)
{
    StretchGlyph(cr, kit, "noteheads.s2", 0.02, 0.12, 1.98, 1.88);
}

void HollowHead(cairo_t* cr, unsigned, const BG_DrawKit& kit)
{
    StretchGlyph(cr, kit, "noteheads.s1", 0.02, 0.12, 1.98, 1.88);
}

// An up-stem eighth flag, 1.4 x 4 LD, hanging from its top-left corner.
void Flag(cairo_t* cr, unsigned, const BG_DrawKit& kit)
{
    const BG_GlyphBox b = kit.music.Bounds("flags.u3");
    const double s = std::min(1.36 / b.Width(), 3.95 / b.Height());
    FillGlyph(cr, kit, "flags.u3", -b.left * s, b.top * s, s, s);
}

// A stem: a bar down the middle, 0.5 x 8 LD.
void Stick(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    cairo_rectangle(cr, 0.125, 0.1, 0.25, 7.8);
    style::Set(cr, style::kWhite);
    cairo_fill(cr);
}

// The quarter rest, 2 x 6 LD.
void QuarterRest(cairo_t* cr, unsigned, const BG_DrawKit& kit)
{
    const BG_GlyphBox b = kit.music.Bounds("rests.2");
    const double s = std::min(1.8 / b.Width(), 5.7 / b.Height());
    FillGlyph(cr, kit, "rests.2", 1 - (b.left + b.right) / 2 * s, 3 + (b.top + b.bottom) / 2 * s,
              s, s);
}

// Eighth-rest parts, 2 x 2 LD each. The game stacks heads, each one step
// down and 0.421875 of a width to the left, and puts the stick under the
// last head at that head's x. The slanted stroke therefore runs through
// every tile with that slope: through a head tile from x = kStroke - slope/2
// at the bottom to kStroke + slope/2 at the top, and through the stick tile
// one slope further left, so the pieces join into one straight stroke.
constexpr double kSlope = 0.421875;  // widths per tile height
constexpr double kStroke = 0.70;     // stroke centre across a head tile, mid-height
constexpr double kStrokeWidth = 0.15;

// The part of the stroke between tile heights v0 and v1 (0 bottom, 1 top),
// its centre at `centre` (width fractions) at mid-height.
void StrokeBand(cairo_t* cr, double centre, double v0, double v1)
{
    auto x = [&](double v) { return 2 * (centre + kSlope * (v - 0.5)); };
    const double half = kStrokeWidth;  // in LD, half of 2 * kStrokeWidth
    cairo_move_to(cr, x(v0) - half, 2 * (1 - v0));
    cairo_line_to(cr, x(v0) + half, 2 * (1 - v0));
    cairo_line_to(cr, x(v1) + half, 2 * (1 - v1));
    cairo_line_to(cr, x(v1) - half, 2 * (1 - v1));
    cairo_close_path(cr);
}

void RestHead(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    style::Set(cr, style::kWhite);
    StrokeBand(cr, kStroke, 0, 1);
    cairo_fill(cr);
    // the ball at the upper left
    cairo_arc(cr, 0.6, 0.56, 0.36, 0, 2 * kPi);
    cairo_fill(cr);
    // its hook: from under the ball, a dip, then up into the stroke's top
    cairo_move_to(cr, 0.55, 0.92);
    cairo_curve_to(cr, 1.0, 1.08, 1.45, 0.72, 1.86, 0.06);
    cairo_line_to(cr, 1.7, 0.1);
    cairo_curve_to(cr, 1.35, 0.55, 1.05, 0.78, 0.8, 0.66);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void RestStick(cairo_t* cr, unsigned, const BG_DrawKit&)
{
    style::Set(cr, style::kWhite);
    const double centre = kStroke - kSlope;
    StrokeBand(cr, centre, 0.12, 1);
    cairo_fill(cr);
    // a round end at the bottom
    cairo_arc(cr, 2 * (centre + kSlope * (0.12 - 0.5)), 2 * (1 - 0.12), kStrokeWidth, 0, 2 * kPi);
    cairo_fill(cr);
}

BG_PictureDef Tinted(const char* stem, int px, int py, double wLd, double hLd,
                     void (*draw)(cairo_t*, unsigned, const BG_DrawKit&), BG_Colour tint)
{
    BG_PictureDef d;
    d.stem = stem;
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

void AddNotationPictures(std::vector<BG_PictureDef>& out)
{
    const BG_Colour black{0, 0, 0, 1};
    BG_PictureDef plain = Tinted("black/white", 8, 8, 1, 1, PlainBlock, black);
    plain.maskFile = "black.bmp";
    plain.imageFile = "white.bmp";
    out.push_back(plain);
    out.push_back(Tinted("circle", 64, 64, 2, 2, Disc, {1.0, 0.1, 0.1, 1}));
    out.push_back(Tinted("liga", 128, 32, 8, 1, TieArc, black));
    out.push_back(Tinted("treble_key", 128, 512, 4, 12, TrebleClef, {0, 0, 0, 0.5}));
    out.push_back(Tinted("base_key", 128, 256, 4, 6, BassClef, {0, 0, 0, 0.5}));
    // The accidentals' images are a dark sign on a light ground, because the
    // flower levels draw them as opaque tiles tinted yellow.
    using Draw = void (*)(cairo_t*, unsigned, const BG_DrawKit&);
    const std::pair<const char*, Draw> signs[] = {{"diez", Sharp}, {"bemol", Flat}, {"bekar", Natural}};
    for (auto [stem, draw] : signs) {
        BG_PictureDef d = Tinted(stem, 64, 128, 2, 4, draw, {1, 1, 0, 1});
        d.mode = BG_ImageMode::OverBackground;
        d.draw = [draw = draw](cairo_t* cr, unsigned frame, const BG_DrawKit& kit) {
            // the sign in ink; the mask comes from its coverage
            cairo_push_group(cr);
            draw(cr, frame, kit);
            cairo_pattern_t* sign = cairo_pop_group(cr);
            style::Set(cr, {0.18, 0.16, 0.22});
            cairo_mask(cr, sign);
            cairo_pattern_destroy(sign);
        };
        out.push_back(d);
    }
    out.push_back(Tinted("note_black", 64, 64, 2, 2, FilledHead, black));
    out.push_back(Tinted("note_white", 64, 64, 2, 2, HollowHead, black));
    out.push_back(Tinted("note_flag", 64, 128, 1.4, 4, Flag, black));
    out.push_back(Tinted("note_stick", 8, 128, 0.5, 8, Stick, black));
    out.push_back(Tinted("pause_quarter", 64, 256, 2, 6, QuarterRest, black));
    out.push_back(Tinted("pause_eight_head", 64, 64, 2, 2, RestHead, black));
    out.push_back(Tinted("pause_eight_stick", 64, 64, 2, 2, RestStick, black));
}
