#include "game/LoopLabel.h"

#include <algorithm>
#include <cstdio>

#include "game/Lesson.h"

BG_LoopLabel::BG_LoopLabel()
{
    mLabel.SetColor(0.0f, 0.4f, 0.6f);
    mLabel.mAlign = 1;
}

void BG_LoopLabel::Draw(const BG_Lesson& lesson, float left, float right, float y, float charSize)
{
    if (lesson.LoopOn() == 0) {
        return;
    }
    u32 first = 1;
    u32 last = 1;
    lesson.RangeMeasures(first, last);
    char text[64];
    std::snprintf(text, sizeof text, "Loop %u-%u, pass %u", first, last, lesson.LoopPasses() + 1);
    // The kept triangles are made again only when the text changes.
    if (mLabel != text) {
        mLabel = text;
    }
    mLabel.SetCharSize(charSize);
    const float width = mLabel.TextWidth();
    const float room = std::max(right - left, 0.0f);
    if (width > room && width > 0.0f) {
        mLabel.SetWidth(charSize * room / width);
    }
    mLabel.SetPosition(0.5f * (left + right), y);
    mLabel.Draw();
}
