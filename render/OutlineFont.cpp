#include "render/OutlineFont.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/Error.h"
#include "platform/GlyphOutlines.h"
#include "render/DrawRecord.h"
#include "render/Windows1252.h"

BG_OutlineFont gOutlineFont;

namespace {

std::string SystemErrorText(int code)
{
    char text[32];
    std::snprintf(text, sizeof text, "Error %lu", static_cast<unsigned long>(code));
    return text;
}

}  // namespace

BG_OutlineFont::~BG_OutlineFont() { Clear(); }

void BG_OutlineFont::Clear()
{
    if (mListBase != 0) {
        glDeleteLists(mListBase, 256);
        mListBase = 0;
        for (GlyphSet& set : mGlyphSets) set = GlyphSet();
        mAtlas.Clear();
        mOutlines.reset();
        mOutlinesMade = false;
    }
}

void BG_OutlineFont::Build(const std::string& faceName)
{
    if (mListBase != 0) {
        throw BG_Error("BG_OutlineFont::Build:\nNeed to be cleared befor build new font");
    }
    auto outlines = std::make_unique<BG_GlyphOutlines>();
    if (int error = outlines->Open(faceName, true)) {
        throw BG_Error("Failure to create " + faceName + " font:\n" + SystemErrorText(error));
    }
    BG_GlyphMetrics metrics[256];
    BG_GlyphShape shape;
    float inkLeft = 0.0f, inkRight = 0.0f, inkBottom = 0.0f, inkTop = 0.0f;
    for (int code = 0; code < 256; ++code) {
        if (int error = outlines->Measure(static_cast<u8>(code), shape)) {
            throw BG_Error("Failure to use outline font:\n" + SystemErrorText(error));
        }
        metrics[code] = {shape.blackBoxX, shape.blackBoxY, shape.originX,
                         shape.originY,   shape.advanceX,  shape.advanceY};
        if (shape.blackBoxX > 0.0f || shape.blackBoxY > 0.0f) {
            inkLeft = std::min(inkLeft, shape.originX);
            inkRight = std::max(inkRight, shape.originX + shape.blackBoxX - shape.advanceX);
            inkBottom = std::min(inkBottom, shape.originY - shape.blackBoxY);
            inkTop = std::max(inkTop, shape.originY);
        }
    }
    const GLuint base = glGenLists(256);
    if (base == 0) {
        throw BG_Error("BG_OutlineFont::Build: error create a list");
    }
    std::copy(std::begin(metrics), std::end(metrics), std::begin(mGlyphMetrics));
    mInkLeft = inkLeft;
    mInkRight = inkRight;
    mInkBottom = inkBottom;
    mInkTop = inkTop;
    mOutlines = std::move(outlines);
    mOutlinesMade = false;
    // Numbered across all fonts, so triangles made with one are never taken for another's.
    static unsigned builds = 0;
    mBuild = ++builds;
    mListBase = base;
}

void BG_OutlineFont::MakeOutlines()
{
    if (mOutlinesMade || mListBase == 0) {
        return;
    }
    GlyphSet sets[kDetails];
    BG_GlyphShape shape;
    // The simplified sets: within a quarter pixel at the largest em each is
    // used for (DetailFor).
    const double simplify[kDetails] = {0.0, 1.0 / 100.0, 1.0 / 50.0};
    for (int detail = 0; detail < kDetails; ++detail) {
        GlyphSet& set = sets[detail];
        for (int code = 0; code < 256; ++code) {
            if (int error = mOutlines->Shape(static_cast<u8>(code), shape, simplify[detail])) {
                throw BG_Error("Failure to use outline font:\n" + SystemErrorText(error));
            }
            set.mFirst[code] = static_cast<unsigned>(set.mVertices.size());
            set.mVertices.insert(set.mVertices.end(), shape.triangles.begin(), shape.triangles.end());
        }
        set.mFirst[256] = static_cast<unsigned>(set.mVertices.size());
    }
    const GlyphSet& full = sets[0];
    for (int code = 0; code < 256; ++code) {
        glNewList(mListBase + code, GL_COMPILE);
        if (full.mFirst[code] != full.mFirst[code + 1]) {
            glBegin(GL_TRIANGLES);
            for (unsigned i = full.mFirst[code]; i + 1 < full.mFirst[code + 1]; i += 2) {
                glVertex2f(full.mVertices[i], full.mVertices[i + 1]);
            }
            glEnd();
        }
        // Each list moves the pen on by the glyph's advance.
        glTranslatef(mGlyphMetrics[code].cellIncX, mGlyphMetrics[code].cellIncY, 0.0f);
        glEndList();
    }
    for (int detail = 0; detail < kDetails; ++detail) {
        mGlyphSets[detail] = std::move(sets[detail]);
    }
    mOutlinesMade = true;
}

float BG_OutlineFont::TopFactor() const
{
    const float o = mGlyphMetrics[static_cast<u8>('o')].blackBoxY;
    if (o == 0.0f) {
        throw BG_Error("BG_OutlineFont::TopFactor:\ngmfBlackBoxY == 0.");
    }
    return mGlyphMetrics[static_cast<u8>('O')].blackBoxY / o;
}

float BG_OutlineFont::HeightFactor() const
{
    const float o = mGlyphMetrics[static_cast<u8>('o')].blackBoxY;
    if (o == 0.0f) {
        throw BG_Error("BG_OutlineFont::HeightFactor:\ngmfBlackBoxY == 0.");
    }
    return (mGlyphMetrics[static_cast<u8>('g')].blackBoxY - o + mGlyphMetrics[static_cast<u8>('O')].blackBoxY) / o;
}

float BG_OutlineFont::TextWidth(const char* text, float width)
{
    if (text == nullptr || mGlyphMetrics[static_cast<u8>('o')].cellIncX == 0.0f) {
        return 0.0f;
    }
    const char* bytes = DisplayBytes(text);
    float advance = 0.0f;
    for (const char* p = bytes; *p != '\0'; ++p) {
        advance += mGlyphMetrics[static_cast<u8>(*p)].cellIncX;
    }
    return width * advance / mGlyphMetrics[static_cast<u8>('o')].cellIncX;
}

const char* BG_OutlineFont::DisplayBytes(const char* text)
{
    if (!BG_IsMappedUtf8(text)) {
        return text;
    }
    BG_ToWindows1252(text, mMapped);
    return mMapped.c_str();
}

void BG_OutlineFont::PenPlace(float advance, float& x, float& y, float& scaleX, float& scaleY) const
{
    scaleX = mWidth / mGlyphMetrics[static_cast<u8>('o')].cellIncX;
    scaleY = mHeight / mGlyphMetrics[static_cast<u8>('o')].blackBoxY;
    y = mY - 0.5f * mHeight;
    switch (mAlign) {
    case 0: x = mX; break;
    case 1: x = mX - 0.5f * scaleX * advance; break;
    case 2: x = mX - scaleX * advance; break;
    default:
        x = 0.0f;
        y = 0.0f;
        break;
    }
}

void BG_OutlineFont::BeginString(float advance, const char* bytes, int detail)
{
    if (mHeight == 0.0f || mWidth == 0.0f) {
        throw BG_Error("Font must have a positive height and width");
    }
    float x = 0.0f, y = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    PenPlace(advance, x, y, scaleX, scaleY);
    glColor3f(mRed, mGreen, mBlue);
    glPushMatrix();
    // Alignments outside 0 to 2 draw where the matrix stands.
    if (mAlign >= 0 && mAlign <= 2) {
        glTranslatef(x, y, 0.0f);
    }
    glScalef(scaleX, scaleY, 1.0f);
    if (gDrawRecord.Recording()) {
        BG_Digest look;
        look.Add(bytes, std::strlen(bytes)).Add(u32(detail)).Add(u32(mBuild));
        gDrawRecord.Add(look.Value(), mInkLeft, mInkBottom, advance + mInkRight, mInkTop);
    }
}

void BG_OutlineFont::EndString()
{
    glPopMatrix();
    glColor3f(1.0f, 1.0f, 1.0f);
}

void BG_OutlineFont::DrawString(const char* text)
{
    if (mListBase == 0 || text == nullptr) {
        return;
    }
    text = DisplayBytes(text);
    // One pass over the bytes: the advance and the length together.
    float advance = 0.0f;
    GLsizei length = 0;
    for (const char* p = text; *p != '\0'; ++p, ++length) {
        advance += mGlyphMetrics[static_cast<u8>(*p)].cellIncX;
    }
    MakeOutlines();
    BeginString(advance, text, -1);
    glPushAttrib(GL_LIST_BIT);
    glPushAttrib(GL_POLYGON_BIT);
    glListBase(mListBase);
    if (gDrawRecord.Drawing()) {
        glCallLists(length, GL_UNSIGNED_BYTE, text);
    }
    glPopAttrib();
    glPopAttrib();
    EndString();
}

int BG_OutlineFont::DetailFor(float emPixels)
{
    if (emPixels >= kFullDetailPixels) return 0;
    return emPixels >= 0.5f * kFullDetailPixels ? 1 : 2;
}

float BG_OutlineFont::EmPixels() const
{
    GLint viewport[4] = {};
    GLfloat projection[16] = {};
    GLfloat modelView[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // Pixels per unit along the text's y axis: the model-view's, then the
    // projection's to the viewport's half height.
    const float unitsY = std::hypot(modelView[4], modelView[5]);
    const float pixelsPerUnit = unitsY * std::abs(projection[5]) * 0.5f * static_cast<float>(viewport[3]);
    const float em = mHeight / mGlyphMetrics[static_cast<u8>('o')].blackBoxY;
    return em * pixelsPerUnit;
}

bool BG_OutlineFont::WindowPlace(float advance, float place[4]) const
{
    GLint viewport[4] = {};
    GLfloat p[16] = {};
    GLfloat m[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // Row r, column c of projection × model-view (both column by column).
    const auto at = [&](int r, int c) {
        return p[r] * m[c * 4] + p[4 + r] * m[c * 4 + 1] + p[8 + r] * m[c * 4 + 2] + p[12 + r] * m[c * 4 + 3];
    };
    const float xx = at(0, 0), xy = at(0, 1), yx = at(1, 0), yy = at(1, 1);
    // Square to the window, and no perspective.
    if (std::abs(xy) > 1e-6f * std::abs(xx) || std::abs(yx) > 1e-6f * std::abs(yy) || at(3, 0) != 0.0f ||
        at(3, 1) != 0.0f || at(3, 3) != 1.0f) {
        return false;
    }
    float x = 0.0f, y = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    PenPlace(advance, x, y, scaleX, scaleY);
    const float halfWidth = 0.5f * static_cast<float>(viewport[2]);
    const float halfHeight = 0.5f * static_cast<float>(viewport[3]);
    place[0] = halfWidth * xx * scaleX;
    place[1] = static_cast<float>(viewport[0]) + halfWidth * (1.0f + xx * x + xy * y + at(0, 3));
    place[2] = halfHeight * yy * scaleY;
    place[3] = static_cast<float>(viewport[1]) + halfHeight * (1.0f + yx * x + yy * y + at(1, 3));
    const auto usable = [](float em) { return std::isfinite(em) && em > 0.0f && em <= BG_GlyphAtlas::kLargestEm; };
    return usable(place[0]) && usable(place[2]) && std::isfinite(place[1]) && std::isfinite(place[3]);
}

void BG_OutlineFont::DrawFromAtlas(const char* bytes, float advance, const float place[4], BG_TextTriangles& kept)
{
    const bool stale = kept.mQuadBuild != mBuild || kept.mQuadGeneration != mAtlas.Generation() ||
                       kept.mQuadText != bytes || !std::equal(place, place + 4, kept.mPlace);
    // Twice at most: a glyph that empties the full atlas on the way leaves
    // the string's earlier quads pointing at glyphs that are gone.
    for (int attempt = 0; stale && attempt < 2; ++attempt) {
        const unsigned generation = mAtlas.Generation();
        kept.mQuads.clear();
        const float a = place[0], b = place[1], c = place[2], d = place[3];
        const u32 emX64 = static_cast<u32>(std::lround(a * 64.0f));
        const u32 emY64 = static_cast<u32>(std::lround(c * 64.0f));
        const u32 phases = BG_GlyphAtlas::kPhases;
        // A pen's place: its pixel and the nearest phase within it.
        const auto pixel = [phases](float at, float& whole, u32& phase) {
            whole = std::floor(at);
            phase = static_cast<u32>(std::lround((at - whole) * static_cast<float>(phases)));
            if (phase == phases) {
                whole += 1.0f;
                phase = 0;
            }
        };
        float row = 0.0f;
        u32 phaseY = 0;
        pixel(d, row, phaseY);
        // The pen moves on in single precision, as the display lists'
        // translations do.
        float pen = 0.0f;
        for (const char* p = bytes; *p != '\0'; ++p) {
            const u8 code = static_cast<u8>(*p);
            float column = 0.0f;
            u32 phaseX = 0;
            pixel(a * pen + b, column, phaseX);
            if (const BG_GlyphAtlas::Glyph* glyph = mAtlas.Find(*mOutlines, code, emX64, emY64, phaseX, phaseY)) {
                const float x0 = (column + static_cast<float>(glyph->left) - b) / a;
                const float x1 = (column + static_cast<float>(glyph->left + glyph->width) - b) / a;
                const float y1 = (row + static_cast<float>(glyph->top) - d) / c;
                const float y0 = (row + static_cast<float>(glyph->top - glyph->height) - d) / c;
                const float corners[16] = {x0, y0, glyph->s0, glyph->t1, x1, y0, glyph->s1, glyph->t1,
                                           x1, y1, glyph->s1, glyph->t0, x0, y1, glyph->s0, glyph->t0};
                kept.mQuads.insert(kept.mQuads.end(), std::begin(corners), std::end(corners));
            }
            pen += mGlyphMetrics[code].cellIncX;
        }
        kept.mQuadText = bytes;
        kept.mQuadBuild = mBuild;
        kept.mQuadGeneration = mAtlas.Generation();
        std::copy(place, place + 4, kept.mPlace);
        if (mAtlas.Generation() == generation) {
            break;
        }
    }
    BeginString(advance, bytes, -2);
    if (!kept.mQuads.empty() && gDrawRecord.Drawing()) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mAtlas.Texture());
        // A pixel at least half covered is the text's colour, as a pixel
        // whose centre lies inside an outline is: text stays opaque and as
        // sharp as before.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.5f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), kept.mQuads.data());
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), kept.mQuads.data() + 2);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(kept.mQuads.size() / 4));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
    }
    EndString();
}

void BG_OutlineFont::DrawString(const char* text, BG_TextTriangles& triangles)
{
    if (mListBase == 0 || text == nullptr) {
        return;
    }
    if (mHeight == 0.0f || mWidth == 0.0f) {
        throw BG_Error("Font must have a positive height and width");
    }
    if (mAtlasText) {
        const char* bytes = DisplayBytes(text);
        float advance = 0.0f;
        for (const char* p = bytes; *p != '\0'; ++p) {
            advance += mGlyphMetrics[static_cast<u8>(*p)].cellIncX;
        }
        float place[4];
        if (WindowPlace(advance, place)) {
            DrawFromAtlas(bytes, advance, place, triangles);
            return;
        }
    }
    MakeOutlines();
    const int detail = DetailFor(EmPixels());
    if (triangles.mFontBuild != mBuild || triangles.mDetail != detail || triangles.mText != text) {
        triangles.mText = text;
        triangles.mFontBuild = mBuild;
        triangles.mDetail = detail;
        triangles.mVertices.clear();
        const GlyphSet& set = mGlyphSets[detail];
        // The pen moves on in single precision, as the display lists'
        // translations do, so both ways put each glyph at the same place.
        float pen = 0.0f;
        for (const char* p = DisplayBytes(text); *p != '\0'; ++p) {
            const u8 code = static_cast<u8>(*p);
            for (unsigned i = set.mFirst[code]; i + 1 < set.mFirst[code + 1]; i += 2) {
                triangles.mVertices.push_back(set.mVertices[i] + pen);
                triangles.mVertices.push_back(set.mVertices[i + 1]);
            }
            pen += mGlyphMetrics[code].cellIncX;
        }
        triangles.mAdvance = pen;
    }
    BeginString(triangles.mAdvance, triangles.mText.c_str(), detail);
    if (!triangles.mVertices.empty() && gDrawRecord.Drawing()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, triangles.mVertices.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.mVertices.size() / 2));
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    EndString();
}
