// Mesa's software rasteriser (llvmpipe) draws a primitive that covers a
// whole tile of its framebuffer through a fast path of its own, which rounds
// colours differently (one step of 255 apart), and whether it takes it
// depends on what else the scene holds. A frame redrawn inside scissor boxes
// (render/KeptFrame.h) would then differ from the same frame drawn whole.
// Before the first GL context of the process, this asks the rasteriser to
// draw every tile the same way (LP_PERF=no_rast_linear); a user's own LP_PERF
// is left as it is. Other drivers never read the variable.
#pragma once

void BG_SetUpSoftwareRasteriser();
