// Reads a BMP file of any depth SDL understands (1 to 32 bits, palettes,
// top-down or bottom-up) as 24-bit RGB.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

struct BG_BitmapFile {
    u32 sizeX = 0;
    u32 sizeY = 0;
    // sizeX * sizeY pixels of red, green, blue, packed; the bottom row of the
    // picture first.
    std::vector<u8> pixels;
};

// Null when the file cannot be opened or decoded.
std::unique_ptr<BG_BitmapFile> BG_LoadBitmapFile(const std::string& fileName);
