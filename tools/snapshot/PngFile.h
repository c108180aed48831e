// Writes RGBA pixels (bottom row first, as OpenGL reads them) as a PNG file.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

// Writes to a temporary file beside the target and renames it, so a failed
// write leaves no half-written picture. Throws BG_Error on failure.
void BG_WritePng(const std::string& fileName, int width, int height, const std::vector<u8>& rgbaBottomUp);
