#include "render/ClefShadows.h"

#include "render/SharedBitmaps.h"

BG_ClefShadows::BG_ClefShadows()
{
    mBass.SetColor(0.0f, 0.0f, 0.0f, 0.5f);
    mTreble.SetColor(0.0f, 0.0f, 0.0f, 0.5f);
}

void BG_ClefShadows::Attach()
{
    mBass.SetBitmap(gSharedBitmaps.mBassClef);
    mTreble.SetBitmap(gSharedBitmaps.mTrebleClef);
}

void BG_ClefShadows::Size(float lineDistance, u32 vertical)
{
    const float ld = lineDistance;
    if (vertical != 0) {
        mBass.SetSize(4.0f * ld, 2.66f * ld);
        mTreble.SetSize(8.0f * ld, 2.66f * ld);
    } else {
        mBass.SetSize(2.66f * ld, 4.0f * ld);
        mTreble.SetSize(2.66f * ld, 8.0f * ld);
    }
    mBass.mQuarterTurns = mTreble.mQuarterTurns = vertical != 0 ? 1 : 0;
}
