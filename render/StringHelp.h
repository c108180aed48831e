// The help panel: a coloured rectangle with strings on it. Its reference
// point is its top-left corner; the strings stand relative to that corner.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "render/Color.h"
#include "render/Object.h"
#include "render/StringImage.h"

class BG_StringHelp : public BG_Object, public BG_Color {
public:
    BG_StringHelp();
    BG_StringHelp(const BG_StringHelp&) = delete;
    BG_StringHelp& operator=(const BG_StringHelp&) = delete;

    // A new string with the current string size, colour and alignment; the
    // caller may change it afterwards.
    BG_StringImage* AddString(const std::string& text, float x, float y);
    // Scales the panel down to fit a window of this size.
    void Resize(int pixelWidth, int pixelHeight);
    void Draw();

    std::list<std::unique_ptr<BG_StringImage>> mStrings;
    float mStringWidth = 0.015f;
    float mStringHeight = 0.015f;
    float mStringRed = 0.0f;
    float mStringGreen = 0.0f;
    float mStringBlue = 0.0f;
    int mStringAlign = 0;
    float mScale = 1.0f;
};
