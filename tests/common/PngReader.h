// Reads a PNG file back as RGBA rows, top row first (libpng's simple API).
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct BG_Png {
    png_uint_32 mWidth = 0;
    png_uint_32 mHeight = 0;
    std::vector<png_byte> mRgba;

    // 0xRRGGBBAA of the pixel x, y counted from the top left.
    uint32_t Pixel(png_uint_32 x, png_uint_32 y) const
    {
        const png_byte* p = &mRgba[(static_cast<size_t>(y) * mWidth + x) * 4];
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
};

inline bool BG_ReadPng(const std::string& path, BG_Png& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    png.mWidth = image.width;
    png.mHeight = image.height;
    png.mRgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, png.mRgba.data(), 0, nullptr) != 0;
}
