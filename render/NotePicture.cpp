#include "render/NotePicture.h"

#include "render/SharedBitmaps.h"

BG_NotePicture::BG_NotePicture()
{
    mTieArc.SetColor(0.0f, 0.0f, 0.0f);
    mTieEndArc.SetColor(0.0f, 0.0f, 0.0f);
}

void BG_NotePicture::SetLinkColor(float r, float g, float b)
{
    mTieArc.SetColor(r, g, b);
    mTieEndArc.SetColor(r, g, b);
}

void BG_NotePicture::LoadLinks()
{
    mTieArc.SetBitmap(gSharedBitmaps.mTie);
    mTieEndArc.SetBitmap(gSharedBitmaps.mTie);
}

void BG_NotePicture::Draw(const BG_MusicNote& note)
{
    if (note.mTie) DrawTie(note);
    if (mVertical)
        DrawVertical(note);
    else
        DrawHorizontal(note);
}

void BG_NotePicture::DrawTie(const BG_MusicNote& note)
{
    const float full = mSpeed * float(note.mLife);
    float length = full;
    if (mSimpleView) {
        switch (note.mState) {
        case 3:
            length = (1.0f - note.mPosition) * full;
            break;
        case 4:
            return;
        case 5:
            if (mVertical) return;
            length = mTieLength;
            break;
        default:
            break;
        }
    }
    mTieLength = length;
    const float w = mWidth;
    const float h = mHeight;
    if (mVertical) {
        mTieArc.mQuarterTurns = 1;
        mTieArc.mMirror = note.mTieUp ? 1 : 0;
        mTieArc.SetSize(0.5f * w, length);
        mTieArc.SetPosition(note.mTieUp ? mX + 0.75f * w : mX - 0.75f * w, mY - 0.5f * length);
    } else {
        mTieArc.mQuarterTurns = 0;
        mTieArc.mMirror = note.mTieUp ? 1 : 0;
        mTieArc.SetSize(length, 0.5f * h);
        mTieArc.SetPosition(mX + 0.5f * length, note.mTieUp ? mY + 0.75f * h : mY - 0.75f * h);
    }
    mTieArc.Draw();
}

void BG_NotePicture::DrawTieEnd(const BG_MusicNote& note)
{
    const float w = mWidth;
    const float h = mHeight;
    mTieEndArc.mMirror = note.mTieUp ? 1 : 0;
    if (mVertical) {
        mTieEndArc.mQuarterTurns = 1;
        mTieEndArc.SetSize(0.5f * w, h);
        mTieEndArc.SetPosition(note.mTieUp ? mX + 0.75f * w : mX - 0.75f * w, mY + 0.5f * h);
    } else {
        mTieEndArc.mQuarterTurns = 0;
        mTieEndArc.SetSize(w, 0.5f * h);
        mTieEndArc.SetPosition(mX - 0.5f * w, note.mTieUp ? mY + 0.75f * h : mY - 0.75f * h);
    }
    mTieEndArc.Draw();
}
