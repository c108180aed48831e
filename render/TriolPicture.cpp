#include "render/TriolPicture.h"

#include <cstdio>

#include "render/SharedBitmaps.h"

BG_TriolPicture::BG_TriolPicture()
{
    mTupletArc.SetColor(0.2f, 0.2f, 0.2f);
    mNumber.SetColor(0.0f, 0.0f, 0.0f);
}

void BG_TriolPicture::SetHeight(float h)
{
    BG_StaffObjectPicture::SetHeight(h);
    mTupletArc.SetHeight(h);
    mNumber.SetCharSize(0.5f * h);
}

void BG_TriolPicture::LoadPictures()
{
    mTupletArc.SetBitmap(gSharedBitmaps.mTie);
}

void BG_TriolPicture::DrawTriol(const BG_TriolObject& tuplet)
{
    if (tuplet.mHide || mVertical || tuplet.mEnd) return;
    const float width = mSpeed * float(tuplet.mArcLength);
    mTupletArc.SetWidth(width);
    const float centre = mX + 0.5f * width;
    if (tuplet.mArc) {
        if (tuplet.mUp) {
            mTupletArc.mMirror = 1;
            mTupletArc.SetPosition(centre, mY + 0.2f * mHeight);
        } else {
            mTupletArc.mMirror = 0;
            mTupletArc.SetPosition(centre, mY - 0.05f * mHeight);
        }
        mTupletArc.Draw();
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", tuplet.mNoteNumber);
    mNumber = digits;
    mNumber.SetPosition(centre, mY);
    mNumber.Draw();
}
