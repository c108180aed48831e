// A text on the screen: the string itself, where it stands, how big it is
// (read as for the font: mWidth the advance of "o", mHeight the x-height)
// and its colour. Drawn through gOutlineFont; always opaque.
#pragma once

#include <string>

#include "render/Color.h"
#include "render/Object.h"
#include "render/OutlineFont.h"

class BG_StringImage : public std::string, public BG_Object, public BG_Color {
public:
    BG_StringImage() = default;
    BG_StringImage(const BG_StringImage&) = default;
    BG_StringImage& operator=(const BG_StringImage&) = default;

    BG_StringImage& operator=(const std::string& text);
    // A null pointer empties the text.
    BG_StringImage& operator=(const char* text);

    // Draws the given text with this image's settings. The text's triangles
    // are kept until the text changes: drawing the same text every frame
    // costs one draw call.
    virtual void Draw(const char* text);
    // Gives the font this image's size, place, colour and alignment.
    void SetUpFont(BG_OutlineFont& font) const;
    // Draws the given text with this image's settings from triangles kept
    // elsewhere: one image can draw many texts (the rows of a list), each
    // from its own kept triangles.
    void Draw(const char* text, BG_TextTriangles& kept) const;
    // Draws its own text; nothing when it is empty.
    virtual void Draw();

    void SetCharSize(float s);
    // Capitals become h high.
    void SetCapitalHeight(float h);
    void SetCapitalSize(float s);
    float CapitalHeight() const;
    // Capital plus descender height becomes s.
    void SetFullSize(float s);
    float FullHeight() const;
    // The screen width of text (its own when null) at this image's size.
    float TextWidth(const char* text = nullptr) const;

    int mAlign = 1;

private:
    BG_TextTriangles mTriangles;
};
