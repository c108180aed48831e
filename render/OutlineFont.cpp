#include "render/OutlineFont.h"

#include <GL/gl.h>

#include <cstdio>

#include "app/Error.h"
#include "platform/GlyphOutlines.h"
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
    BG_GlyphShape shape;
    for (int code = 0; code < 256; ++code) {
        if (int error = outlines.Shape(static_cast<u8>(code), shape)) {
            glDeleteLists(base, 256);
            throw BG_Error("Failure to use outline font:\n" + SystemErrorText(error));
        }
        metrics[code] = {shape.blackBoxX, shape.blackBoxY, shape.originX,
                         shape.originY,   shape.advanceX,  shape.advanceY};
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
    for (int code = 0; code < 256; ++code) {
        mGlyphMetrics[code] = metrics[code];
    }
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
    glPushAttrib(GL_LIST_BIT);
    glPushAttrib(GL_POLYGON_BIT);
    glListBase(mListBase);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    glPopAttrib();
    glPopAttrib();
    glPopMatrix();
    glColor3f(1.0f, 1.0f, 1.0f);
}
