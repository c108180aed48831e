#include "render/StringImage.h"

#include <new>

#include "base/Error.h"
#include "render/OutlineFont.h"

BG_StringImage& BG_StringImage::operator=(const std::string& text)
{
    try {
        std::string::operator=(text);
    } catch (const std::bad_alloc&) {
        throw BG_Error("BG_StringImage::operator=: error memory allocation");
    }
    return *this;
}

BG_StringImage& BG_StringImage::operator=(const char* text)
{
    try {
        std::string::assign(text != nullptr ? text : "");
    } catch (const std::bad_alloc&) {
        throw BG_Error("BG_StringImage::operator=: error memory allocation");
    }
    return *this;
}

void BG_StringImage::SetUpFont(BG_OutlineFont& font) const
{
    font.mWidth = mWidth;
    font.mHeight = mHeight;
    font.mX = mX;
    font.mY = mY;
    font.mRed = mRed;
    font.mGreen = mGreen;
    font.mBlue = mBlue;
    font.mAlign = mAlign;
}

void BG_StringImage::Draw(const char* text, BG_TextTriangles& kept) const
{
    SetUpFont(gOutlineFont);
    gOutlineFont.DrawString(text, kept);
}

void BG_StringImage::Draw(const char* text)
{
    SetUpFont(gOutlineFont);
    gOutlineFont.DrawString(text, mTriangles);
}

void BG_StringImage::Draw()
{
    if (empty()) {
        return;
    }
    Draw(c_str());
}

void BG_StringImage::SetCharSize(float s)
{
    SetWidth(s);
    SetHeight(s);
}

void BG_StringImage::SetCapitalHeight(float h) { SetHeight(h / gOutlineFont.TopFactor()); }

void BG_StringImage::SetCapitalSize(float s) { SetCharSize(s / gOutlineFont.TopFactor()); }

float BG_StringImage::CapitalHeight() const { return gOutlineFont.TopFactor() * mHeight; }

void BG_StringImage::SetFullSize(float s) { SetCharSize(s / gOutlineFont.HeightFactor()); }

float BG_StringImage::FullHeight() const { return gOutlineFont.HeightFactor() * mHeight; }

float BG_StringImage::TextWidth(const char* text) const
{
    return gOutlineFont.TextWidth(text != nullptr ? text : c_str(), mWidth);
}
