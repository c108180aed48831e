// The house style of our pictures: one small palette and a few ways of
// filling, shading, outlining and glowing that every drawing shares, so the
// whole set looks like one children's book.
#pragma once

#include <cairo.h>

#include "tools/pictures/Picture.h"

namespace style {

// The palette.
inline constexpr BG_Colour kInk{0.17, 0.12, 0.22};  // outlines, eyes, text
inline constexpr BG_Colour kWhite{1, 1, 1};
inline constexpr BG_Colour kCream{1.0, 0.97, 0.88};
inline constexpr BG_Colour kRed{0.93, 0.26, 0.30};
inline constexpr BG_Colour kRedLight{1.0, 0.66, 0.64};
inline constexpr BG_Colour kRedDark{0.58, 0.08, 0.16};
inline constexpr BG_Colour kBlue{0.27, 0.52, 0.95};
inline constexpr BG_Colour kBlueLight{0.66, 0.84, 1.0};
inline constexpr BG_Colour kBlueDark{0.10, 0.22, 0.55};
inline constexpr BG_Colour kGreen{0.38, 0.72, 0.30};
inline constexpr BG_Colour kGreenLight{0.66, 0.88, 0.50};
inline constexpr BG_Colour kGreenDark{0.14, 0.40, 0.16};
inline constexpr BG_Colour kSun{1.0, 0.83, 0.25};
inline constexpr BG_Colour kSunLight{1.0, 0.95, 0.62};
inline constexpr BG_Colour kOrange{0.96, 0.55, 0.12};
inline constexpr BG_Colour kPlum{0.33, 0.20, 0.45};
inline constexpr BG_Colour kPlumLight{0.58, 0.42, 0.72};
inline constexpr BG_Colour kPink{1.0, 0.62, 0.72};

BG_Colour Mix(const BG_Colour& a, const BG_Colour& b, double t);
BG_Colour Alpha(const BG_Colour& c, double alpha);

void Set(cairo_t* cr, const BG_Colour& c);

// Fills the current path (keeping it) with a soft ball-like shading: light
// towards the upper left of (cx, cy, r), the base colour towards the edge.
void FillShaded(cairo_t* cr, const BG_Colour& light, const BG_Colour& base, double cx, double cy,
                double r);

// Strokes the current path (and clears it) with a round-jointed outline.
void Outline(cairo_t* cr, const BG_Colour& c, double width);

// A round glow: alpha follows the stops (radius fraction, alpha) outwards.
struct GlowStop {
    double at, alpha;
};
void Glow(cairo_t* cr, double cx, double cy, double radius, const BG_Colour& c,
          std::initializer_list<GlowStop> stops);

// A small shine (an ellipse of white) that makes a shape look round.
void Shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// Text centred on (cx, cy) that fits into maxWidth x maxHeight, in a bold
// rounded sans face; the path is left for the caller to fill and stroke.
// Answers the font size used.
double CentredTextPath(cairo_t* cr, const char* text, double cx, double cy, double maxWidth,
                       double maxHeight, double size = 0);

}  // namespace style
