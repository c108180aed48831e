// Drawings of the flower garden that the program icons reuse.
#pragma once

#include <cairo.h>

// A flower of `frame` 0 (closed bud) to 4 (full bloom) around (cx, cy);
// `radius` is the reach of the open petals. Red or blue petals.
void DrawFlower(cairo_t* cr, double cx, double cy, double radius, unsigned frame, bool red);
