#include "game/OnScreenKeyboard.h"

#include <GL/gl.h>

#include <algorithm>

#include "game/ComputerPiano.h"
#include "game/StaffObjectGame.h"
#include "midi/import/NoteList.h"

namespace {

constexpr u32 kMiddleC = 60;
// Keys as tall as this many white keys are wide, or less.
constexpr float kKeyLength = 4.2f;
constexpr float kMostOfView = 0.2f;
constexpr float kBlackLength = 0.6f;
constexpr float kBlackWidth = 0.58f;

struct Colour {
    float r, g, b;
};

struct KeyColours {
    Colour mWhite;
    Colour mBlack;
};

// By light: the colour of a white key, and of a black one.
constexpr KeyColours kColours[] = {
    {{1.0f, 1.0f, 1.0f}, {0.1f, 0.1f, 0.1f}},      // none
    {{0.55f, 0.72f, 1.0f}, {0.15f, 0.35f, 0.95f}},  // right hand
    {{1.0f, 0.78f, 0.42f}, {0.9f, 0.5f, 0.0f}},     // left hand
    {{0.45f, 0.88f, 0.45f}, {0.05f, 0.6f, 0.1f}},   // held
    {{1.0f, 0.42f, 0.42f}, {0.85f, 0.05f, 0.05f}},  // wrong
};

bool IsBlack(u32 pitch)
{
    switch (pitch % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
    }
}

// Black keys sit a little off the gap between their white keys, as on a piano.
float BlackOffset(u32 pitch)
{
    switch (pitch % 12) {
    case 1: return -0.08f;
    case 3: return 0.08f;
    case 6: return -0.1f;
    case 10: return 0.1f;
    default: return 0.0f;
    }
}

void SetColour(const Colour& colour)
{
    glColor3f(colour.r, colour.g, colour.b);
}

const KeyColours& ColoursOf(BG_KeyLight light)
{
    return kColours[static_cast<u32>(light)];
}

}  // namespace

void BG_OnScreenKeyboard::SetSpan(BG_KeySpan span)
{
    mSpan = span;
}

u32 BG_OnScreenKeyboard::WhiteKeyCount() const
{
    u32 count = 0;
    for (u32 pitch = mSpan.mFirst; pitch <= mSpan.mLast; ++pitch) {
        count += IsBlack(pitch) ? 0 : 1;
    }
    return std::max<u32>(count, 1);
}

float BG_OnScreenKeyboard::HeightFor(BG_KeySpan span, float width, float viewHeight)
{
    BG_OnScreenKeyboard keyboard;
    keyboard.SetSpan(span);
    const float whiteWidth = width / static_cast<float>(keyboard.WhiteKeyCount());
    return std::min(kKeyLength * whiteWidth, kMostOfView * viewHeight);
}

void BG_OnScreenKeyboard::Place(float x, float y, float width, float height)
{
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
}

float BG_OnScreenKeyboard::WhiteLeft(u32 index) const
{
    return mX + mWidth * static_cast<float>(index) / static_cast<float>(WhiteKeyCount());
}

void BG_OnScreenKeyboard::Draw(const BG_KeyLights& lights, const BG_ComputerPiano* letters)
{
    if (mWidth <= 0.0f || mHeight <= 0.0f) {
        return;
    }
    // The gaps between the keys are this dark ground.
    glColor3f(0.3f, 0.3f, 0.3f);
    BG_StaffObjectGame::FillRect(mX, mY, mX + mWidth, mY + mHeight);
    DrawWhiteKeys(lights);
    DrawNames();
    DrawBlackKeys(lights);
    if (letters != nullptr) {
        DrawLetters(*letters);
    }
    glColor3f(1.0f, 1.0f, 1.0f);
}

void BG_OnScreenKeyboard::DrawWhiteKeys(const BG_KeyLights& lights)
{
    const float whiteWidth = mWidth / static_cast<float>(WhiteKeyCount());
    const float gap = std::max(0.05f * whiteWidth, 0.0008f);
    u32 index = 0;
    for (u32 pitch = mSpan.mFirst; pitch <= mSpan.mLast; ++pitch) {
        if (IsBlack(pitch)) {
            continue;
        }
        const float left = WhiteLeft(index++);
        SetColour(ColoursOf(lights[pitch]).mWhite);
        BG_StaffObjectGame::FillRect(left + gap, mY + gap, left + whiteWidth - gap, mY + mHeight);
        if (pitch == kMiddleC) {
            // Middle C: a blue bar along the foot of the key.
            glColor3f(0.1f, 0.3f, 0.9f);
            BG_StaffObjectGame::FillRect(left + gap, mY + gap, left + whiteWidth - gap, mY + gap + 0.05f * mHeight);
        }
    }
}

void BG_OnScreenKeyboard::DrawBlackKeys(const BG_KeyLights& lights)
{
    const float whiteWidth = mWidth / static_cast<float>(WhiteKeyCount());
    const float width = kBlackWidth * whiteWidth;
    const float bottom = mY + (1.0f - kBlackLength) * mHeight;
    u32 whites = 0;
    for (u32 pitch = mSpan.mFirst; pitch <= mSpan.mLast; ++pitch) {
        if (!IsBlack(pitch)) {
            ++whites;
            continue;
        }
        const float middle = WhiteLeft(whites) + BlackOffset(pitch) * whiteWidth;
        SetColour(ColoursOf(lights[pitch]).mBlack);
        BG_StaffObjectGame::FillRect(middle - 0.5f * width, bottom, middle + 0.5f * width, mY + mHeight);
    }
}

void BG_OnScreenKeyboard::DrawText(BG_StringImage& image, const std::string& text, float x, float y,
                                   BG_TextTriangles& kept)
{
    image.mAlign = 1;
    image.SetPosition(x, y);
    image.Draw(text.c_str(), kept);
}

void BG_OnScreenKeyboard::DrawNames()
{
    const float whiteWidth = mWidth / static_cast<float>(WhiteKeyCount());
    mNameImage.SetCharSize(std::min(0.36f * whiteWidth, 0.11f * mHeight));
    u32 index = 0;
    for (u32 pitch = mSpan.mFirst; pitch <= mSpan.mLast; ++pitch) {
        if (IsBlack(pitch)) {
            continue;
        }
        const float left = WhiteLeft(index++);
        if (pitch % 12 != 0) {
            continue;
        }
        if (pitch == kMiddleC) {
            mNameImage.SetColor(0.1f, 0.3f, 0.9f);
        } else {
            mNameImage.SetColor(0.45f, 0.45f, 0.45f);
        }
        DrawText(mNameImage, BG_PitchName(pitch), left + 0.5f * whiteWidth, mY + 0.14f * mHeight, mNameText[pitch]);
    }
}

void BG_OnScreenKeyboard::DrawLetters(const BG_ComputerPiano& piano)
{
    const float whiteWidth = mWidth / static_cast<float>(WhiteKeyCount());
    const float size = std::min(0.5f * whiteWidth, 0.13f * mHeight);
    mLetterImage.SetCharSize(size);
    const float blackBottom = mY + (1.0f - kBlackLength) * mHeight;
    u32 whites = 0;
    for (u32 pitch = mSpan.mFirst; pitch <= mSpan.mLast; ++pitch) {
        const bool black = IsBlack(pitch);
        float x = 0.0f;
        float y = 0.0f;
        if (black) {
            x = WhiteLeft(whites) + BlackOffset(pitch) * whiteWidth;
            y = blackBottom + 0.12f * mHeight;
            mLetterImage.SetColor(0.95f, 0.95f, 0.95f);
        } else {
            x = WhiteLeft(whites++) + 0.5f * whiteWidth;
            y = mY + 0.3f * mHeight;
            mLetterImage.SetColor(0.1f, 0.1f, 0.1f);
        }
        // Where the rows overlap, the upper row's key: a right hand about
        // middle C plays from Q on.
        const std::vector<std::string> letters = piano.LettersOf(pitch);
        if (!letters.empty()) {
            DrawText(mLetterImage, letters.back(), x, y, mLetterText[pitch]);
        }
    }
}
