#include "game/EndPanel.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kWidth = 0.64f;
// Rows of the panel besides the summary's lines: the counts and the best.
constexpr std::size_t kCountRows = 7;
// In row heights: the title's row, the margins, the gap above the keys.
constexpr float kTitleRows = 1.7f;
constexpr float kMargin = 0.6f;
constexpr float kKeysGap = 0.5f;
constexpr float kBorder = 0.004f;
constexpr const char* kLabels[] = {"Right", "Failures", "Accuracy", "Waiting time", "Speed", "Hands", "Best"};

struct Colour {
    float r, g, b;
};
constexpr Colour kBackground{1.0f, 0.9f, 0.7f};
constexpr Colour kBorderColour{0.5f, 0.4f, 0.0f};
constexpr Colour kTitleColour{0.5f, 0.0f, 0.0f};
constexpr Colour kLabel{0.0f, 0.0f, 0.0f};
constexpr Colour kRight{0.0f, 0.6f, 0.0f};
constexpr Colour kWrong{0.7f, 0.0f, 0.0f};
constexpr Colour kValue{0.0f, 0.3f, 0.5f};
constexpr Colour kKey{0.0f, 0.0f, 1.0f};

// Counter-clockwise, as the front faces are.
void Fill(float left, float bottom, float right, float top, const Colour& colour)
{
    glColor3f(colour.r, colour.g, colour.b);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
}

std::string Seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

const char* HandsText(const std::string& hands)
{
    return hands == "left" ? "left hand" : hands == "right" ? "right hand" : "both hands";
}

}  // namespace

float BG_EndPanel::RowHeight(std::size_t lines) const
{
    const float rows = kTitleRows + static_cast<float>(kCountRows + lines) + kKeysGap + 1.0f + 2.0f * kMargin;
    // It leaves the title above it and the counters below it in sight.
    return std::min(0.045f, 0.78f * mRatio / rows);
}

float BG_EndPanel::TextWidth(const std::string& text, float capital) const
{
    BG_StringImage image;
    image.SetCapitalSize(capital);
    return image.TextWidth(text.c_str());
}

std::vector<BG_EndPanel::Text> BG_EndPanel::Texts(const BG_PlaySummary& summary, const std::string& title) const
{
    const float h = RowHeight(summary.mLines.size());
    const float capital = 0.42f * h;
    const float left = -0.5f * kWidth;
    const float labelX = left + 0.08f * kWidth;
    const float space = TextWidth("m", capital);
    // The values stand two letters right of the widest label.
    float labels = 0.0f;
    for (const char* label : kLabels) {
        labels = std::max(labels, TextWidth(label, capital));
    }
    const float valueX = labelX + labels + 2.0f * space;
    std::vector<Text> texts;
    const auto add = [&texts](std::string text, float x, float y, float size, const Colour& colour, int align) {
        texts.push_back({std::move(text), x, y, size, colour.r, colour.g, colour.b, align});
    };
    // y is the middle of each row's small letters.
    float y = mTop - (kMargin + 0.5f * kTitleRows) * h;
    add(title.empty() ? std::string("Song played") : title, 0.0f, y, 0.55f * h, kTitleColour, 1);
    y -= 0.5f * kTitleRows * h + 0.5f * h;
    const auto row = [&](const char* label, std::string value, const Colour& colour) {
        add(label, labelX, y, capital, kLabel, 0);
        add(std::move(value), valueX, y, capital, colour, 0);
        y -= h;
    };
    row("Right", std::to_string(summary.mRight) + " of " + std::to_string(summary.mTotal),
        summary.mRight == summary.mTotal ? kRight : kValue);
    row("Failures", std::to_string(summary.mFailures), summary.mFailures == 0 ? kRight : kWrong);
    row("Accuracy", std::to_string(summary.mAccuracy) + "%", kValue);
    row("Waiting time", Seconds(summary.mWaitSeconds), kValue);
    row("Speed", std::to_string(summary.mSpeed) + "%", kValue);
    row("Hands", HandsText(summary.mHands), kValue);
    const float bestY = y;
    if (summary.mBest) {
        const BG_PracticeResult& best = *summary.mBest;
        char text[64];
        std::snprintf(text, sizeof text, "%u/%u at %u%%", best.mRight, best.mTotal, best.mSpeed);
        row("Best", text, kValue);
        if (summary.mNewBest) {
            add("New best!", valueX + TextWidth(text, capital) + 2.0f * capital, bestY, capital, kRight, 0);
        }
    } else {
        row("Best", "none yet", kValue);
    }
    for (const std::string& line : summary.mLines) {
        add(line, labelX, y, capital, kLabel, 0);
        y -= h;
    }
    // The keys, centred as one row: each key in blue, then what it does.
    y -= kKeysGap * h;
    std::vector<std::pair<const char*, const char*>> keys = {{kAgainKey, "play again"}};
    if (mNextSong) {
        keys.push_back({kNextKey, "next song"});
    }
    keys.push_back({kLibraryKey, "library"});
    float total = 0.0f;
    for (const auto& [key, what] : keys) {
        total += TextWidth(key, capital) + space + TextWidth(what, capital) + 3.0f * space;
    }
    float x = -0.5f * (total - 3.0f * space);
    for (const auto& [key, what] : keys) {
        add(key, x, y, capital, kKey, 0);
        x += TextWidth(key, capital) + space;
        add(what, x, y, capital, kLabel, 0);
        x += TextWidth(what, capital) + 3.0f * space;
    }
    return texts;
}

void BG_EndPanel::Draw(const BG_PlaySummary& summary, const std::string& title)
{
    const float h = RowHeight(summary.mLines.size());
    mWidth = kWidth;
    mHeight = (2.0f * kMargin + kTitleRows + static_cast<float>(kCountRows + summary.mLines.size()) + kKeysGap +
               1.0f) *
              h;
    mLeft = -0.5f * mWidth;
    mTop = 0.5f * mHeight;
    Fill(mLeft - kBorder, mTop - mHeight - kBorder, mLeft + mWidth + kBorder, mTop + kBorder, kBorderColour);
    Fill(mLeft, mTop - mHeight, mLeft + mWidth, mTop, kBackground);

    const std::vector<Text> texts = Texts(summary, title);
    mImages.resize(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Text& text = texts[i];
        BG_StringImage& image = mImages[i];
        image = text.mText;
        image.SetCapitalSize(text.mCapital);
        // A text too long for the panel is drawn with narrower letters.
        const float room = text.mAlign == 1 ? 0.92f * mWidth : mLeft + 0.96f * mWidth - text.mX;
        const float width = image.TextWidth();
        if (width > room && width > 0.0f) {
            image.SetWidth(image.mWidth * room / width);
        }
        image.SetColor(text.mRed, text.mGreen, text.mBlue);
        image.mAlign = text.mAlign;
        image.SetPosition(text.mX, text.mY);
        image.Draw();
    }
}
