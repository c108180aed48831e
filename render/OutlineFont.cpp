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
        for (GlyphSet& set : mGlyphSets) set.mVertices.clear();
    }
}

void BG_OutlineFont::Build(const std::string& faceName)
{
    if (mListBase != 0) {
        throw BG_Error("BG_OutlineFont::Build:\nNeed to be cleared befor build new font");
    }
    BG_GlyphOutlines outlines;
    if (int error = outlines.Open(faceName, true)) {
        throw BG_Error("Failure to create " + faceName + " font:\n" + SystemErrorText(error));
    }
    const GLuint base = glGenLists(256);
    if (base == 0) {
        throw BG_Error("BG_OutlineFont::Build: error create a list");
    }
    BG_GlyphMetrics metrics[256];
    GlyphSet sets[kDetails];
    BG_GlyphShape shape;
    for (int code = 0; code < 256; ++code) {
        if (int error = outlines.Shape(static_cast<u8>(code), shape)) {
            glDeleteLists(base, 256);
            throw BG_Error("Failure to use outline font:\n" + SystemErrorText(error));
        }
        metrics[code] = {shape.blackBoxX, shape.blackBoxY, shape.originX,
                         shape.originY,   shape.advanceX,  shape.advanceY};
        sets[0].mFirst[code] = static_cast<unsigned>(sets[0].mVertices.size());
        sets[0].mVertices.insert(sets[0].mVertices.end(), shape.triangles.begin(), shape.triangles.end());
        glNewList(base + code, GL_COMPILE);
        if (!shape.triangles.empty()) {
            glBegin(GL_TRIANGLES);
            for (size_t i = 0; i + 1 < shape.triangles.size(); i += 2) {
                glVertex2f(shape.triangles[i], shape.triangles[i + 1]);
            }
            glEnd();
        }
        // Each list moves the pen on by the glyph's advance.
        glTranslatef(shape.advanceX, shape.advanceY, 0.0f);
        glEndList();
    }
    sets[0].mFirst[256] = static_cast<unsigned>(sets[0].mVertices.size());
    // The simplified sets: within a quarter pixel at the largest em each is
    // used for (DetailFor).
    const double simplify[kDetails] = {0.0, 1.0 / 100.0, 1.0 / 50.0};
    for (int detail = 1; detail < kDetails; ++detail) {
        GlyphSet& set = sets[detail];
        for (int code = 0; code < 256; ++code) {
            if (int error = outlines.Shape(static_cast<u8>(code), shape, simplify[detail])) {
                glDeleteLists(base, 256);
                throw BG_Error("Failure to use outline font:\n" + SystemErrorText(error));
            }
            set.mFirst[code] = static_cast<unsigned>(set.mVertices.size());
            set.mVertices.insert(set.mVertices.end(), shape.triangles.begin(), shape.triangles.end());
        }
        set.mFirst[256] = static_cast<unsigned>(set.mVertices.size());
    }
    float inkLeft = 0.0f, inkRight = 0.0f, inkBottom = 0.0f, inkTop = 0.0f;
    for (int code = 0; code < 256; ++code) {
        mGlyphMetrics[code] = metrics[code];
        for (unsigned i = sets[0].mFirst[code]; i + 1 < sets[0].mFirst[code + 1]; i += 2) {
            inkLeft = std::min(inkLeft, sets[0].mVertices[i]);
            inkRight = std::max(inkRight, sets[0].mVertices[i] - metrics[code].cellIncX);
            inkBottom = std::min(inkBottom, sets[0].mVertices[i + 1]);
            inkTop = std::max(inkTop, sets[0].mVertices[i + 1]);
        }
    }
    mInkLeft = inkLeft;
    mInkRight = inkRight;
    mInkBottom = inkBottom;
    mInkTop = inkTop;
    for (int detail = 0; detail < kDetails; ++detail) {
        mGlyphSets[detail] = std::move(sets[detail]);
    }
    // Numbered across all fonts, so triangles made with one are never taken for another's.
    static unsigned builds = 0;
    mBuild = ++builds;
    mListBase = base;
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

void BG_OutlineFont::BeginString(float advance, const char* bytes, int detail)
{
    if (mHeight == 0.0f || mWidth == 0.0f) {
        throw BG_Error("Font must have a positive height and width");
    }
    const float scaleX = mWidth / mGlyphMetrics[static_cast<u8>('o')].cellIncX;
    const float scaleY = mHeight / mGlyphMetrics[static_cast<u8>('o')].blackBoxY;
    const float baseLine = mY - 0.5f * mHeight;

    glColor3f(mRed, mGreen, mBlue);
    glPushMatrix();
    switch (mAlign) {
    case 0:
        glTranslatef(mX, baseLine, 0.0f);
        break;
    case 1:
        glTranslatef(mX - 0.5f * scaleX * advance, baseLine, 0.0f);
        break;
    case 2:
        glTranslatef(mX - scaleX * advance, baseLine, 0.0f);
        break;
    default:
        break;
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

void BG_OutlineFont::DrawString(const char* text, BG_TextTriangles& triangles)
{
    if (mListBase == 0 || text == nullptr) {
        return;
    }
    if (mHeight == 0.0f || mWidth == 0.0f) {
        throw BG_Error("Font must have a positive height and width");
    }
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
