// A picture in memory as the game loads it: one 24-bit colour image and one
// 24-bit grey mask of the same size (mask red = 255 - alpha).
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

struct BG_Rgb {
    u8 r = 0, g = 0, b = 0;
};

// Pixels top row first, left to right (the BMP writer turns them bottom-up).
class BG_Raster {
public:
    BG_Raster() = default;
    BG_Raster(int width, int height, BG_Rgb fill = {});

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    BG_Rgb& At(int x, int y) { return mPixels[static_cast<size_t>(y) * mWidth + x]; }
    const BG_Rgb& At(int x, int y) const { return mPixels[static_cast<size_t>(y) * mWidth + x]; }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<BG_Rgb> mPixels;
};

// Writes an uncompressed 24-bit BMP (BITMAPINFOHEADER, bottom-up rows padded
// to four bytes). Writes a temporary file first and renames it, so a reader
// never sees half a picture. Throws std::runtime_error on failure.
void WriteBmp24(const std::string& path, const BG_Raster& raster);
