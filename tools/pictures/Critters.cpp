// The cartoons that react to the learner's playing, in their own colours:
// a friendly spider for a wrong key, a butterfly for a key held too long,
// and an "oops" burst for a note let go too early. The game does not turn
// them.
#include <cmath>

#include "tools/pictures/Picture.h"
#include "tools/pictures/Style.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void Eye(cairo_t* cr, double x, double y, double r, double lookX, double lookY)
{
    using namespace style;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 1.15);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_restore(cr);
    Set(cr, kWhite);
    cairo_fill_preserve(cr);
    Outline(cr, kInk, 0.22 * r);
    cairo_arc(cr, x + lookX * r, y + lookY * r, 0.55 * r, 0, 2 * kPi);
    Set(cr, kInk);
    cairo_fill(cr);
    cairo_arc(cr, x + lookX * r - 0.2 * r, y + lookY * r - 0.22 * r, 0.18 * r, 0, 2 * kPi);
    Set(cr, kWhite);
    cairo_fill(cr);
}

// The spider, 2.4 x 2.4 LD, drawn in a unit square: eight bent legs that
// step in four phases, a round body with a smiling face.
void Spider(cairo_t* cr, unsigned frame, const BG_DrawKit&)
{
    using namespace style;
    cairo_scale(cr, 2.4, 2.4);
    const double phase = frame * kPi / 2;
    const double bob = 0.012 * std::cos(2 * phase);
    const double cx = 0.5, cy = 0.52 + bob;

    // legs: four a side, alternate legs swing against each other
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 4; ++i) {
            const double swing = 0.26 * std::sin(phase + i * kPi / 2 + (side > 0 ? kPi : 0));
            const double base = (-0.62 + i * 0.42) + swing;  // angle from horizontal
            const double hipX = cx + side * 0.16, hipY = cy + 0.02 * (i - 1.5);
            const double kneeX = hipX + side * 0.18 * std::cos(base);
            const double kneeY = hipY + 0.18 * std::sin(base) - 0.09;
            const double footX = kneeX + side * 0.12 * std::cos(base + 0.9 * (i < 2 ? -0.3 : 0.3));
            const double footY = kneeY + 0.18 + 0.04 * std::sin(base);
            cairo_move_to(cr, hipX, hipY);
            cairo_curve_to(cr, hipX + side * 0.05, hipY - 0.08, kneeX - side * 0.05, kneeY,
                           kneeX, kneeY);
            cairo_curve_to(cr, kneeX + side * 0.04, kneeY + 0.05, footX, footY - 0.08, footX,
                           footY);
            Outline(cr, kInk, 0.065);
            cairo_move_to(cr, hipX, hipY);
            cairo_curve_to(cr, hipX + side * 0.05, hipY - 0.08, kneeX - side * 0.05, kneeY,
                           kneeX, kneeY);
            cairo_curve_to(cr, kneeX + side * 0.04, kneeY + 0.05, footX, footY - 0.08, footX,
                           footY);
            Outline(cr, kPlum, 0.032);
            cairo_arc(cr, footX, footY, 0.028, 0, 2 * kPi);
            Set(cr, kInk);
            cairo_fill(cr);
        }
    }
    // body
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 0.92);
    cairo_arc(cr, 0, 0, 0.25, 0, 2 * kPi);
    cairo_restore(cr);
    FillShaded(cr, kPlumLight, kPlum, cx, cy, 0.26);
    Outline(cr, kInk, 0.03);
    Shine(cr, cx - 0.1, cy - 0.13, 0.08, 0.05, 0.6);
    // face
    Eye(cr, cx - 0.09, cy - 0.04, 0.075, 0.15, 0.2);
    Eye(cr, cx + 0.09, cy - 0.04, 0.075, 0.15, 0.2);
    cairo_arc(cr, cx - 0.16, cy + 0.07, 0.04, 0, 2 * kPi);
    cairo_arc(cr, cx + 0.16, cy + 0.07, 0.04, 0, 2 * kPi);
    Set(cr, Alpha(kPink, 0.85));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + 0.06, 0.07, 0.25 * kPi, 0.75 * kPi);
    Outline(cr, kInk, 0.022);
}

// One side's wings of the butterfly, drawn for the right side; the left
// side is the mirror image.
void Wings(cairo_t* cr, double bodyX, double open, bool shaded)
{
    using namespace style;
    const double s = open;  // how far the wings spread across
    const BG_Colour dim = {0.85, 0.85, 0.85, 1};
    auto tone = [&](const BG_Colour& c) {
        return shaded ? BG_Colour{c.r * dim.r, c.g * dim.g, c.b * dim.b, 1} : c;
    };
    // upper wing
    cairo_move_to(cr, bodyX + 0.02, 0.42);
    cairo_curve_to(cr, bodyX + 0.2 * s, 0.02, bodyX + 0.66 * s, -0.02, bodyX + 0.62 * s, 0.22);
    cairo_curve_to(cr, bodyX + 0.6 * s, 0.42, bodyX + 0.3 * s, 0.52, bodyX + 0.02, 0.52);
    cairo_close_path(cr);
    FillShaded(cr, tone(kSunLight), tone(kOrange), bodyX + 0.3 * s, 0.25, 0.4);
    Outline(cr, kInk, 0.035);
    // lower wing
    cairo_move_to(cr, bodyX + 0.02, 0.52);
    cairo_curve_to(cr, bodyX + 0.35 * s, 0.5, bodyX + 0.52 * s, 0.72, bodyX + 0.4 * s, 0.88);
    cairo_curve_to(cr, bodyX + 0.28 * s, 1.0, bodyX + 0.08 * s, 0.84, bodyX + 0.02, 0.64);
    cairo_close_path(cr);
    FillShaded(cr, tone(kPink), tone({0.92, 0.36, 0.55, 1}), bodyX + 0.2 * s, 0.68, 0.3);
    Outline(cr, kInk, 0.035);
    // spots
    cairo_save(cr);
    cairo_translate(cr, bodyX + 0.4 * s, 0.22);
    cairo_scale(cr, std::max(s, 0.05), 1);
    cairo_arc(cr, 0, 0, 0.075, 0, 2 * kPi);
    cairo_restore(cr);
    Set(cr, tone(kWhite));
    cairo_fill_preserve(cr);
    Outline(cr, kInk, 0.02);
    cairo_save(cr);
    cairo_translate(cr, bodyX + 0.24 * s, 0.74);
    cairo_scale(cr, std::max(s, 0.05), 1);
    cairo_arc(cr, 0, 0, 0.05, 0, 2 * kPi);
    cairo_restore(cr);
    Set(cr, tone(kSunLight));
    cairo_fill(cr);
}

// The butterfly, 2.4 x 1.7 LD (a 1.41 x 1 box of 1.7 LD units), flapping:
// open, half, nearly closed, half.
void Butterfly(cairo_t* cr, unsigned frame, const BG_DrawKit&)
{
    using namespace style;
    cairo_scale(cr, 1.7, 1.7);
    const double bodyX = 2.4 / 1.7 / 2;
    const double open[] = {1.0, 0.62, 0.22, 0.62};
    const double s = open[frame];
    const double lift = frame == 2 ? -0.03 : frame == 0 ? 0.02 : 0;
    cairo_translate(cr, 0, lift);
    cairo_save(cr);
    cairo_translate(cr, bodyX, 0);
    cairo_scale(cr, -1, 1);
    cairo_translate(cr, -bodyX, 0);
    Wings(cr, bodyX, s, frame == 2);
    cairo_restore(cr);
    Wings(cr, bodyX, s, frame == 2);
    // antennae
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, bodyX + side * 0.02, 0.26);
        cairo_curve_to(cr, bodyX + side * 0.05, 0.14, bodyX + side * 0.1, 0.08, bodyX + side * 0.16,
                       0.06);
        Outline(cr, kInk, 0.025);
        cairo_arc(cr, bodyX + side * 0.16, 0.06, 0.03, 0, 2 * kPi);
        Set(cr, kInk);
        cairo_fill(cr);
    }
    // body and head
    cairo_save(cr);
    cairo_translate(cr, bodyX, 0.58);
    cairo_scale(cr, 0.055, 0.27);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    FillShaded(cr, kPlumLight, kPlum, bodyX, 0.55, 0.2);
    Outline(cr, kInk, 0.03);
    cairo_arc(cr, bodyX, 0.29, 0.075, 0, 2 * kPi);
    FillShaded(cr, kPlumLight, kPlum, bodyX, 0.29, 0.08);
    Outline(cr, kInk, 0.03);
    cairo_arc(cr, bodyX - 0.028, 0.28, 0.018, 0, 2 * kPi);
    cairo_arc(cr, bodyX + 0.028, 0.28, 0.018, 0, 2 * kPi);
    Set(cr, kWhite);
    cairo_fill(cr);
}

// The "oops" burst, 2.7 x 2.7 LD: it pops up over frames 0 to 2 (with a
// little overshoot), holds on frame 3 and fades on frame 4.
void Oops(cairo_t* cr, unsigned frame, const BG_DrawKit&)
{
    using namespace style;
    const double scale[] = {0.35, 0.72, 1.08, 1.0, 1.04};
    const double alpha[] = {1, 1, 1, 1, 0.45};
    cairo_scale(cr, 2.7, 2.7);
    cairo_translate(cr, 0.5, 0.5);
    cairo_scale(cr, scale[frame], scale[frame]);
    cairo_rotate(cr, -0.12);
    cairo_push_group(cr);
    const int spikes = 11;
    for (int i = 0; i <= 2 * spikes; ++i) {
        const double a = kPi * i / spikes;
        const double r = (i % 2 == 0 ? 0.47 : 0.36) * (i % 4 == 0 ? 1.0 : 0.94);
        const double x = r * std::cos(a) * 1.05, y = r * std::sin(a) * 0.92;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    FillShaded(cr, kSunLight, kSun, 0, 0, 0.45);
    Outline(cr, kOrange, 0.035);
    CentredTextPath(cr, "oops!", 0, 0.01, 0.56, 0.24);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.05);
    Set(cr, kWhite);
    cairo_stroke_preserve(cr);
    Set(cr, kRedDark);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha[frame]);
}

BG_PictureDef Cartoon(const char* stem, unsigned frames, int px, int py, double wLd, double hLd,
                      void (*draw)(cairo_t*, unsigned, const BG_DrawKit&))
{
    BG_PictureDef d;
    d.stem = stem;
    d.frames = frames;
    d.series = true;
    d.pixelsX = px;
    d.pixelsY = py;
    d.widthLd = wLd;
    d.heightLd = hLd;
    d.draw = draw;
    return d;
}

}  // namespace

void AddCritterPictures(std::vector<BG_PictureDef>& out)
{
    out.push_back(Cartoon("spider", 4, 128, 128, 2.4, 2.4, Spider));
    out.push_back(Cartoon("butterfly", 4, 128, 64, 2.4, 1.7, Butterfly));
    out.push_back(Cartoon("ups", 5, 128, 128, 2.7, 2.7, Oops));
}
