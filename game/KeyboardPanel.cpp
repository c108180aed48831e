#include "game/KeyboardPanel.h"

#include <GL/gl.h>

#include <algorithm>

#include "game/StaffObjectGame.h"

namespace {

// The line's letters: this part of the view's height, within these bounds.
constexpr float kLineShare = 0.045f;
constexpr float kLowestLine = 0.018f;
constexpr float kHighestLine = 0.03f;
// The smallest advance of a letter of the full line, in pixels.
constexpr float kReadablePixels = 9.0f;

}  // namespace

BG_KeyboardPanel::BG_KeyboardPanel()
{
    mLine.SetColor(0.0f, 0.15f, 0.45f);
    mLine.mAlign = 0;
    mNotice.SetColor(0.0f, 0.25f, 0.1f);
    mNotice.mAlign = 1;
}

void BG_KeyboardPanel::SetLine(const std::string& text, const std::string& brief)
{
    mFullLine = text;
    mBriefLine = brief.empty() ? text : brief;
    FitLine();
}

void BG_KeyboardPanel::FitLine()
{
    const auto fit = [this](const std::string& text) {
        mLine.SetFullSize(0.7f * mLineBand);
        mLine = text;
        const float wide = mLine.empty() ? 0.0f : mLine.TextWidth();
        if (wide > mLineWidth) {
            mLine.SetCharSize(mLine.mHeight * mLineWidth / wide);
        }
    };
    fit(mFullLine);
    if (mLine.mWidth * static_cast<float>(mPixels) < kReadablePixels) {
        fit(mBriefLine);
    }
}

void BG_KeyboardPanel::ShowNotice(const std::string& text)
{
    mNotice = text;
    mNoticeLeft = kNoticeMs;
}

void BG_KeyboardPanel::RunInterval(u32 elapsedMs)
{
    if (mNoticeLeft == 0) {
        return;
    }
    mNoticeLeft = elapsedMs >= mNoticeLeft ? 0 : mNoticeLeft - elapsedMs;
    if (mNoticeLeft == 0) {
        mNotice = "";
    }
}

float BG_KeyboardPanel::LineHeight(float viewHeight) const
{
    return std::clamp(kLineShare * viewHeight, kLowestLine, kHighestLine);
}

float BG_KeyboardPanel::Height(float width, float viewHeight) const
{
    float height = 0.0f;
    if (!mLine.empty()) {
        height += LineHeight(viewHeight);
    }
    if (mKeyboardShown) {
        height += BG_OnScreenKeyboard::HeightFor(mKeyboard.Span(), width, viewHeight);
    }
    return height;
}

void BG_KeyboardPanel::Place(float left, float bottom, float width, float viewHeight, float top, u32 pixels)
{
    mPixels = std::max<u32>(pixels, 1);
    const float keys = mKeyboardShown ? BG_OnScreenKeyboard::HeightFor(mKeyboard.Span(), width, viewHeight) : 0.0f;
    mKeyboard.Place(left, bottom, width, keys);
    const float line = LineHeight(viewHeight);
    mLineBand = line;
    mLineWidth = width;
    FitLine();
    mLine.SetPosition(left, bottom + keys + 0.5f * line);
    mTop = bottom + keys + (mFullLine.empty() ? 0.0f : line);
    mNotice.SetFullSize(1.2f * line);
    mNoticeTop = top;
    mNotice.SetPosition(left + 0.5f * width, top - 1.2f * mNotice.FullHeight());
}

void BG_KeyboardPanel::Draw(const BG_KeyLights& lights, const BG_ComputerPiano* letters)
{
    if (mKeyboardShown) {
        mKeyboard.Draw(lights, letters);
    }
    mLine.Draw();
    DrawNotice();
}

void BG_KeyboardPanel::DrawNotice()
{
    if (mNotice.empty()) {
        return;
    }
    const float width = mNotice.TextWidth() + 2.0f * mNotice.mWidth;
    const float height = 1.8f * mNotice.FullHeight();
    const float x0 = mNotice.mX - 0.5f * width;
    const float y1 = mNoticeTop - 0.3f * mNotice.FullHeight();
    const float border = 0.12f * mNotice.mHeight;
    glColor3f(0.0f, 0.45f, 0.2f);
    BG_StaffObjectGame::FillRect(x0, y1 - height, x0 + width, y1);
    glColor3f(0.93f, 1.0f, 0.93f);
    BG_StaffObjectGame::FillRect(x0 + border, y1 - height + border, x0 + width - border, y1 - border);
    mNotice.Draw();
    glColor3f(1.0f, 1.0f, 1.0f);
}
