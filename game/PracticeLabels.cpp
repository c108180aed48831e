#include "game/PracticeLabels.h"

#include <algorithm>
#include <cstdio>

#include "game/Lesson.h"

namespace {

const std::string kNone;

}  // namespace

BG_PracticeLabels::BG_PracticeLabels()
{
    mNotice.SetColor(0.65f, 0.25f, 0.0f);
    mLoopLabel.SetColor(0.0f, 0.4f, 0.6f);
    mNotice.mAlign = 1;
    mLoopLabel.mAlign = 1;
}

void BG_PracticeLabels::ShowNotice(const std::string& text)
{
    mNotice = text;
    mNoticeLeftMs = kNoticeMs;
}

void BG_PracticeLabels::Run(u32 elapsedMs)
{
    mNoticeLeftMs -= std::min(mNoticeLeftMs, elapsedMs);
}

const std::string& BG_PracticeLabels::Notice() const
{
    return mNoticeLeftMs != 0 ? static_cast<const std::string&>(mNotice) : kNone;
}

void BG_PracticeLabels::Draw(const BG_Lesson& lesson, float left, float right, float y, float charSize)
{
    if (mNoticeLeftMs != 0) {
        DrawFitted(mNotice, left, right, y, charSize);
        return;
    }
    if (lesson.LoopOn() == 0) {
        return;
    }
    u32 first = 1;
    u32 last = 1;
    lesson.RangeMeasures(first, last);
    char text[64];
    std::snprintf(text, sizeof text, "Loop %u-%u, pass %u", first, last, lesson.LoopPasses() + 1);
    // The kept triangles are made again only when the text changes.
    if (mLoopLabel != text) {
        mLoopLabel = text;
    }
    DrawFitted(mLoopLabel, left, right, y, charSize);
}

void BG_PracticeLabels::DrawFitted(BG_StringImage& label, float left, float right, float y, float charSize)
{
    label.SetCharSize(charSize);
    const float width = label.TextWidth();
    const float room = right - left;
    if (width > room && width > 0.0f) {
        label.SetWidth(charSize * std::max(room, 0.0f) / width);
    }
    label.SetPosition(0.5f * (left + right), y);
    label.Draw();
}
