// Glyphs rasterised once (FreeType's anti-aliased coverage, unhinted) into
// one alpha texture, per size and per quarter pixel of the pen's place, so
// that a string is drawn as textured quads in one call, each glyph's texels
// on whole screen pixels. A software rasteriser pays for each triangle it
// sets up; a quad of a glyph costs two where its outline cost dozens.
// The texture is filled row by row; when it is full it is emptied and
// filled again from the glyphs drawn next (Generation tells), so it never
// grows beyond its size. The context must be current.
#pragma once

#include <unordered_map>
#include <vector>

#include "base/Types.h"

class BG_GlyphOutlines;

class BG_GlyphAtlas {
public:
    static constexpr u32 kSize = 1024;           // texels square
    static constexpr u32 kPhases = 4;            // places of the pen within a pixel, each way
    static constexpr float kLargestEm = 256.0f;  // pixels; larger text is drawn from outlines

    struct Glyph {
        // Texture coordinates of the glyph's box.
        float s0 = 0.0f, t0 = 0.0f, s1 = 0.0f, t1 = 0.0f;
        // The box in pixels from the pen's pixel: left and top edge (up), size.
        i32 left = 0, top = 0, width = 0, height = 0;
    };

    BG_GlyphAtlas() = default;
    ~BG_GlyphAtlas();
    BG_GlyphAtlas(const BG_GlyphAtlas&) = delete;
    BG_GlyphAtlas& operator=(const BG_GlyphAtlas&) = delete;

    // The glyph of a Windows-1252 code at an em of emX64 × emY64 sixty-
    // fourths of a pixel, the pen phaseX, phaseY quarters of a pixel right of
    // and above a pixel's corner; rasterised on first use. Null for a glyph
    // without ink, or one that could not be rasterised.
    const Glyph* Find(BG_GlyphOutlines& outlines, u8 code, u32 emX64, u32 emY64, u32 phaseX, u32 phaseY);
    u32 Texture() const { return mTexture; }
    // Counts the emptyings: quads made from an earlier generation are stale.
    u32 Generation() const { return mGeneration; }
    // Deletes the texture (with the context current) and forgets the glyphs.
    void Clear();
    std::size_t GlyphCount() const { return mGlyphs.size(); }

private:
    struct Key {
        u32 emX64, emY64;
        u16 code, phases;
        bool operator==(const Key& other) const
        {
            return emX64 == other.emX64 && emY64 == other.emY64 && code == other.code && phases == other.phases;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            return (std::size_t(key.emX64) * 1000003u) ^ (std::size_t(key.emY64) * 10007u) ^
                   (std::size_t(key.code) << 8) ^ key.phases;
        }
    };
    struct Entry {
        bool inked = false;
        Glyph glyph;
    };
    // Room for w × h texels: the place of their lower left corner.
    bool Place(u32 w, u32 h, u32& x, u32& y);
    void Empty();

    u32 mTexture = 0;
    u32 mGeneration = 1;
    std::unordered_map<Key, Entry, KeyHash> mGlyphs;
    // The shelf being filled: its bottom row, height, and where it goes on.
    u32 mShelfY = 0;
    u32 mShelfHeight = 0;
    u32 mShelfX = 0;
    std::vector<u8> mUpload;
};
