// The drawing space and the fixed OpenGL state that all drawing assumes.
#pragma once

// Viewport over the whole surface and an orthographic projection in which x
// runs from -0.5 (left edge) to +0.5 (right edge) and y from -0.5 h/w to
// +0.5 h/w; depth -1 to +1. Leaves the model-view matrix current and identity.
void BG_SetDrawingSpace(int pixelWidth, int pixelHeight);

// Back faces culled with counter-clockwise front faces, flat shading, no depth
// test, everything else off, current colour opaque white.
void BG_SetDrawingState();

// Half the height of the drawing space for a surface: 0.5 h/w (0.375 for 4:3).
float BG_HalfHeight(int pixelWidth, int pixelHeight);
