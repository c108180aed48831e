#include "game/MarkPlacement.h"

#include <cmath>

float BG_AlongBesideNotes(const BG_PlacedBox& mark, const std::vector<BG_PlacedBox>& notes, float first)
{
    constexpr float kFigure = 0.8f;
    constexpr float kGap = 1.1f;
    for (const BG_PlacedBox& note : notes) {
        const float along = 0.5f * (kFigure * mark.mAlongSize + note.mAlongSize);
        const float across = 0.5f * (kFigure * mark.mAcrossSize + note.mAcrossSize);
        if (std::abs(mark.mAlong - note.mAlong) >= along || std::abs(mark.mAcross - note.mAcross) >= across) {
            continue;
        }
        const float before = note.mAlong - kGap * along;
        return before - 0.5f * mark.mAlongSize >= first ? before : note.mAlong + kGap * along;
    }
    return mark.mAlong;
}
