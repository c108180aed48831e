// Writes small BMP files for tests: 24-bit bottom-up or top-down, 8-bit with
// a palette, 32-bit. Pixels are given as RGB triples, bottom row first.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Types.h"

struct BG_TestPicture {
    int width = 0;
    int height = 0;
    std::vector<u8> rgb;  // bottom row first

    BG_TestPicture(int w, int h, u8 r = 0, u8 g = 0, u8 b = 0) : width(w), height(h)
    {
        for (int i = 0; i < w * h; ++i) {
            rgb.insert(rgb.end(), {r, g, b});
        }
    }
    void Set(int x, int y, u8 r, u8 g, u8 b)
    {
        u8* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
};

enum class BG_BmpLayout { Bits24, Bits24TopDown, Bits8Palette, Bits32 };

inline void BG_WriteBmp(const std::string& path, const BG_TestPicture& picture, BG_BmpLayout layout)
{
    const int bits = layout == BG_BmpLayout::Bits8Palette ? 8 : layout == BG_BmpLayout::Bits32 ? 32 : 24;
    std::vector<u32> palette;  // 0x00RRGGBB
    if (bits == 8) {
        for (size_t i = 0; i < picture.rgb.size(); i += 3) {
            u32 c = (u32(picture.rgb[i]) << 16) | (u32(picture.rgb[i + 1]) << 8) | picture.rgb[i + 2];
            if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
        }
    }
    const int rowBytes = ((picture.width * bits / 8) + 3) & ~3;
    const u32 paletteBytes = static_cast<u32>(palette.size()) * 4;
    const u32 dataOffset = 14 + 40 + paletteBytes;
    const u32 fileSize = dataOffset + static_cast<u32>(rowBytes) * picture.height;

    std::vector<u8> out;
    auto put16 = [&](u32 v) { out.insert(out.end(), {u8(v), u8(v >> 8)}); };
    auto put32 = [&](u32 v) { out.insert(out.end(), {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)}); };
    out.insert(out.end(), {'B', 'M'});
    put32(fileSize);
    put32(0);
    put32(dataOffset);
    put32(40);
    put32(static_cast<u32>(picture.width));
    put32(static_cast<u32>(layout == BG_BmpLayout::Bits24TopDown ? -picture.height : picture.height));
    put16(1);
    put16(static_cast<u32>(bits));
    put32(0);  // BI_RGB
    put32(static_cast<u32>(rowBytes) * picture.height);
    put32(2835);
    put32(2835);
    put32(static_cast<u32>(palette.size()));
    put32(0);
    for (u32 c : palette) put32(c);
    for (int fileRow = 0; fileRow < picture.height; ++fileRow) {
        const int y = layout == BG_BmpLayout::Bits24TopDown ? picture.height - 1 - fileRow : fileRow;
        const size_t start = out.size();
        for (int x = 0; x < picture.width; ++x) {
            const u8* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (bits == 8) {
                u32 c = (u32(p[0]) << 16) | (u32(p[1]) << 8) | p[2];
                out.push_back(static_cast<u8>(std::find(palette.begin(), palette.end(), c) - palette.begin()));
            } else {
                out.insert(out.end(), {p[2], p[1], p[0]});
                if (bits == 32) out.push_back(255);
            }
        }
        out.resize(start + rowBytes, 0);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(out.data(), 1, out.size(), file);
        std::fclose(file);
    }
}

inline void BG_WriteFile(const std::string& path, const std::string& content)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}
