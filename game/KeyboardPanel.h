// What the piano game shows of the learner's keyboards, apart from the
// score: under the staffs a line about the computer keyboard and the piano
// keyboard on screen, both taking their room from the staffs; over the top of
// the staffs, for a few seconds, a notice such as "Piano connected: NAME".
#pragma once

#include <string>

#include "base/Types.h"
#include "game/KeyLights.h"
#include "game/OnScreenKeyboard.h"
#include "render/StringImage.h"

class BG_ComputerPiano;

class BG_KeyboardPanel {
public:
    static constexpr u32 kNoticeMs = 4000;

    BG_KeyboardPanel();

    void ShowKeyboard(bool shown) { mKeyboardShown = shown; }
    bool KeyboardShown() const { return mKeyboardShown; }
    void SetSpan(BG_KeySpan span) { mKeyboard.SetSpan(span); }
    const BG_KeySpan& Span() const { return mKeyboard.Span(); }
    // The line under the staffs, and its short form for a narrow window
    // (empty: the same); empty for none.
    void SetLine(const std::string& text, const std::string& brief = "");
    const std::string& Line() const { return mFullLine; }
    // Shows text for kNoticeMs, in place of the notice before it.
    void ShowNotice(const std::string& text);
    // The notice shown now, or "".
    const std::string& Notice() const { return mNotice; }
    void RunInterval(u32 elapsedMs);

    // The room under the staffs, in a view of that height (view units).
    float Height(float width, float viewHeight) const;
    // The line and the keys in the rectangle from (left, bottom) up, Height
    // high; the notice centred under top. pixels: the window's width.
    void Place(float left, float bottom, float width, float viewHeight, float top, u32 pixels);
    // Where the keys stand, and the top of the line over them (the keys' top
    // without a line), as placed.
    const BG_OnScreenKeyboard& Keys() const { return mKeyboard; }
    float Top() const { return mTop; }
    // Letters: the computer keyboard whose letters the keys show, or null.
    void Draw(const BG_KeyLights& lights, const BG_ComputerPiano* letters);

private:
    float LineHeight(float viewHeight) const;
    // The line's letters as large as the band lets them be, and no wider
    // than the keys: the full line while its letters stay readable, else the
    // short one.
    void FitLine();
    void DrawNotice();

    BG_OnScreenKeyboard mKeyboard;
    bool mKeyboardShown = false;
    std::string mFullLine;
    std::string mBriefLine;
    // The one of them that fits, as drawn.
    BG_StringImage mLine;
    BG_StringImage mNotice;
    u32 mNoticeLeft = 0;
    float mNoticeTop = 0.0f;
    float mLineBand = 0.0f;
    float mTop = 0.0f;
    float mLineWidth = 0.0f;
    u32 mPixels = 1;
};
