#include "tools/pictures/Raster.h"

#include <cstdio>
#include <stdexcept>

BG_Raster::BG_Raster(int width, int height, BG_Rgb fill)
    : mWidth(width), mHeight(height), mPixels(static_cast<size_t>(width) * height, fill)
{
}

namespace {

void PutU16(std::vector<u8>& out, u32 value)
{
    out.push_back(static_cast<u8>(value));
    out.push_back(static_cast<u8>(value >> 8));
}

void PutU32(std::vector<u8>& out, u32 value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

}  // namespace

void WriteBmp24(const std::string& path, const BG_Raster& raster)
{
    const u32 rowBytes = (static_cast<u32>(raster.Width()) * 3 + 3) & ~3u;
    const u32 pixelBytes = rowBytes * static_cast<u32>(raster.Height());
    const u32 headerBytes = 14 + 40;

    std::vector<u8> out;
    out.reserve(headerBytes + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, headerBytes + pixelBytes);  // file size
    PutU32(out, 0);                         // reserved
    PutU32(out, headerBytes);               // offset of the pixels
    PutU32(out, 40);                        // BITMAPINFOHEADER
    PutU32(out, static_cast<u32>(raster.Width()));
    PutU32(out, static_cast<u32>(raster.Height()));  // positive: bottom-up
    PutU16(out, 1);                                  // planes
    PutU16(out, 24);                                 // bits per pixel
    PutU32(out, 0);                                  // BI_RGB, uncompressed
    PutU32(out, pixelBytes);
    PutU32(out, 2835);  // 72 dpi
    PutU32(out, 2835);
    PutU32(out, 0);  // palette colours
    PutU32(out, 0);  // important colours
    for (int y = raster.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < raster.Width(); ++x) {
            const BG_Rgb& p = raster.At(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (u32 pad = static_cast<u32>(raster.Width()) * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }

    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create " + temporary);
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}
