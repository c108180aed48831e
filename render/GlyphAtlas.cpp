#include "render/GlyphAtlas.h"

#include <GL/gl.h>

#include "platform/GlyphOutlines.h"

namespace {

// A texel between neighbours, so that no sampling ever reads another glyph.
constexpr u32 kGap = 1;

}  // namespace

BG_GlyphAtlas::~BG_GlyphAtlas()
{
    Clear();
}

void BG_GlyphAtlas::Clear()
{
    if (mTexture != 0) {
        GLuint name = mTexture;
        glDeleteTextures(1, &name);
        mTexture = 0;
    }
    mGlyphs.clear();
    mShelfX = mShelfY = mShelfHeight = 0;
    ++mGeneration;
}

void BG_GlyphAtlas::Empty()
{
    mGlyphs.clear();
    mShelfX = mShelfY = mShelfHeight = 0;
    ++mGeneration;
}

bool BG_GlyphAtlas::Place(u32 w, u32 h, u32& x, u32& y)
{
    if (w + kGap > kSize || h + kGap > kSize) {
        return false;
    }
    if (mShelfX + w + kGap > kSize) {
        mShelfY += mShelfHeight;
        mShelfX = 0;
        mShelfHeight = 0;
    }
    if (mShelfY + h + kGap > kSize) {
        return false;
    }
    x = mShelfX;
    y = mShelfY;
    mShelfX += w + kGap;
    mShelfHeight = std::max(mShelfHeight, h + kGap);
    return true;
}

const BG_GlyphAtlas::Glyph* BG_GlyphAtlas::Find(BG_GlyphOutlines& outlines, u8 code, u32 emX64, u32 emY64, u32 phaseX,
                                                u32 phaseY)
{
    const Key key{emX64, emY64, code, static_cast<u16>(phaseX * kPhases + phaseY)};
    if (const auto found = mGlyphs.find(key); found != mGlyphs.end()) {
        return found->second.inked ? &found->second.glyph : nullptr;
    }
    BG_GlyphBitmap bitmap;
    const int quarter = 64 / static_cast<int>(kPhases);
    if (outlines.Render(code, emX64, emY64, static_cast<int>(phaseX) * quarter, static_cast<int>(phaseY) * quarter,
                        bitmap) != 0 ||
        bitmap.width == 0) {
        mGlyphs[key] = Entry{};
        return nullptr;
    }
    const u32 w = static_cast<u32>(bitmap.width);
    const u32 h = static_cast<u32>(bitmap.rows);
    u32 x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        // Full: start again; the glyphs still drawn come back one by one.
        Empty();
        if (!Place(w, h, x, y)) {
            mGlyphs[key] = Entry{};
            return nullptr;
        }
    }
    if (mTexture == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        mTexture = name;
        glBindTexture(GL_TEXTURE_2D, mTexture);
        mUpload.assign(static_cast<std::size_t>(kSize) * kSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, kSize, kSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE, mUpload.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        mUpload.clear();
        mUpload.shrink_to_fit();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, mTexture);
    }
    // The bitmap's top row first, so a glyph's top is at its smaller t.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w),
                    static_cast<GLsizei>(h), GL_ALPHA, GL_UNSIGNED_BYTE, bitmap.coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);

    Entry& entry = mGlyphs[key];
    entry.inked = true;
    const float size = static_cast<float>(kSize);
    entry.glyph = {static_cast<float>(x) / size,
                   static_cast<float>(y) / size,
                   static_cast<float>(x + w) / size,
                   static_cast<float>(y + h) / size,
                   bitmap.left,
                   bitmap.top,
                   static_cast<i32>(w),
                   static_cast<i32>(h)};
    return &entry.glyph;
}
