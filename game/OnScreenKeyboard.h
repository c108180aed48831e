// A piano keyboard drawn along the bottom of the window: the keys of a span
// of whole octaves, lit as the key lights say, every C named with its octave
// and middle C marked, and, while the computer keyboard plays, on each key
// the letter of the computer key that plays it (of the upper row where both
// rows play it).
#pragma once

#include <array>
#include <string>

#include "base/Types.h"
#include "game/KeyLights.h"
#include "render/OutlineFont.h"
#include "render/StringImage.h"

class BG_ComputerPiano;

class BG_OnScreenKeyboard {
public:
    void SetSpan(BG_KeySpan span);
    const BG_KeySpan& Span() const { return mSpan; }
    u32 WhiteKeyCount() const;
    // The height that suits keys of that span across width, within a fifth
    // of the view's height.
    static float HeightFor(BG_KeySpan span, float width, float viewHeight);
    // The keys fill the rectangle with its lower left corner at (x, y).
    void Place(float x, float y, float width, float height);

    // letters: the computer keyboard whose letters the keys show, or null.
    void Draw(const BG_KeyLights& lights, const BG_ComputerPiano* letters);

    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;

private:
    // The left edge of a white key, counted from the span's first one.
    float WhiteLeft(u32 index) const;
    void DrawWhiteKeys(const BG_KeyLights& lights);
    void DrawBlackKeys(const BG_KeyLights& lights);
    void DrawNames();
    void DrawLetters(const BG_ComputerPiano& piano);
    void DrawText(BG_StringImage& image, const std::string& text, float x, float y, BG_TextTriangles& kept);

    BG_KeySpan mSpan;
    BG_StringImage mNameImage;
    BG_StringImage mLetterImage;
    // The kept triangles of each key's texts: its name, its letter.
    std::array<BG_TextTriangles, 128> mNameText;
    std::array<BG_TextTriangles, 128> mLetterText;
};
