// A strict reader for the bitmaps of the picture set, written apart from
// the generator so that the tests check the files, not the writer's idea
// of them: uncompressed 24-bit BMP only.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TestBmp {
    bool ok = false;
    std::string problem;
    int width = 0, height = 0;
    // rows top first, 3 bytes red, green, blue
    std::vector<uint8_t> rgb;

    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

inline TestBmp ReadTestBmp(const std::string& path)
{
    TestBmp bmp;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        bmp.problem = "missing";
        return bmp;
    }
    const std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), {});
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(f[at] | f[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') {
        bmp.problem = "not a BMP file";
        return bmp;
    }
    const uint32_t offset = u32(10);
    const uint32_t headerSize = u32(14);
    const int32_t width = static_cast<int32_t>(u32(18));
    const int32_t height = static_cast<int32_t>(u32(22));
    if (headerSize < 40 || u16(26) != 1 || u16(28) != 24 || u32(30) != 0) {
        bmp.problem = "not an uncompressed 24-bit BMP";
        return bmp;
    }
    if (width <= 0 || height == 0) {
        bmp.problem = "bad size";
        return bmp;
    }
    const int rows = height < 0 ? -height : height;
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (offset + rowBytes * rows > f.size() || u32(2) != f.size()) {
        bmp.problem = "truncated or wrong file size";
        return bmp;
    }
    bmp.width = width;
    bmp.height = rows;
    bmp.rgb.resize(static_cast<size_t>(width) * rows * 3);
    for (int y = 0; y < rows; ++y) {
        const int fileRow = height > 0 ? rows - 1 - y : y;  // positive height: bottom-up
        const uint8_t* src = &f[offset + fileRow * rowBytes];
        for (int x = 0; x < width; ++x) {
            uint8_t* dst = &bmp.rgb[(static_cast<size_t>(y) * width + x) * 3];
            dst[0] = src[x * 3 + 2];
            dst[1] = src[x * 3 + 1];
            dst[2] = src[x * 3 + 0];
        }
    }
    bmp.ok = true;
    return bmp;
}
