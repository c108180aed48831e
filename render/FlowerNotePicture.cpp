#include "render/FlowerNotePicture.h"

#include "render/SharedBitmaps.h"

BG_FlowerNotePicture::BG_FlowerNotePicture()
{
    SetColor(1.0f, 1.0f, 1.0f);
    SetLinkColor(0.0f, 1.0f, 0.0f);
    mAccidental.SetColor(1.0f, 1.0f, 0.0f);
    mName.SetColor(1.0f, 1.0f, 0.0f);
}

void BG_FlowerNotePicture::SizeParts()
{
    const float w = mWidth;
    const float h = mHeight;
    if (mVertical) {
        mAccidental.SetSize(0.5f * w, 0.75f * h);
        mFlower.SetSize(2.0f * w, 2.0f * w);
        mBud.SetSize(w, w);
    } else {
        mAccidental.SetSize(0.5f * w, 0.5f * h);
        mFlower.SetSize(2.0f * h, 2.0f * h);
        mBud.SetSize(h, h);
    }
    mName.SetSize(w, h);
}

void BG_FlowerNotePicture::SetWidth(float w)
{
    BG_NotePicture::SetWidth(w);
    SizeParts();
}

void BG_FlowerNotePicture::SetHeight(float h)
{
    BG_NotePicture::SetHeight(h);
    SizeParts();
}

void BG_FlowerNotePicture::SetVertical(u32 flag)
{
    BG_NotePicture::SetVertical(flag);
    const int turns = flag ? 1 : 0;
    mQuarterTurns = turns;
    mFlower.mQuarterTurns = turns;
    mBud.mQuarterTurns = turns;
    SetWidth(mWidth);
    SetHeight(mHeight);
}

void BG_FlowerNotePicture::SetAlpha(float a)
{
    BG_NotePicture::SetAlpha(a);
    mFlower.SetAlpha(a);
    mTieArc.SetAlpha(a);
    mName.SetAlpha(a);
    mAccidental.SetAlpha(a);
}

void BG_FlowerNotePicture::LoadPictures()
{
    mBudLight.LoadMaskImage("Data/bud_light_mask.bmp", "Data/bud_light_image.bmp");
    mBudDark.LoadMaskImage("Data/bud_dark_mask.bmp", "Data/bud_dark_image.bmp");
    mRest.LoadMaskImage("Data/rest_mask.bmp", "Data/rest_image.bmp");
    mFrameCount = 5;
    mRedFlower.Load("flower_red", mFrameCount);
    mBlueFlower.Load("flower_blue", mFrameCount);
    mBud.SetBitmap(gSharedBitmaps.mCircle);
    LoadLinks();
}

int BG_FlowerNotePicture::FlowerFrame(const BG_MusicNote& note) const
{
    const int last = int(mFrameCount) - 1;
    switch (note.mState) {
    case 3:
        if (note.mPosition > 0.0f) {
            const float hold = note.mHoldPosition;
            if (note.mPosition < hold && hold != 0.0f && !note.mTieEnd)
                return int(float(last) * note.mPosition / hold);
            return last;
        }
        return note.mTieEnd ? last : -1;
    case 4:
    case 5:
        return last;
    default:
        return note.mState > 5 ? last : -1;
    }
}

void BG_FlowerNotePicture::DrawFlower(const BG_MusicNote& note)
{
    const u32 line = BG_Note::LineOf(note.mNote, note.mFlat);
    const bool onLine = line % 2 == 1;
    const u32 state = note.mState;
    if (state == 1 || state == 2) {
        if (onLine)
            mBud.SetColor(0.3f, 0.0f, 0.0f);
        else
            mBud.SetColor(0.0f, 0.0f, 0.3f);
        mBud.SetPosition(mX, mY);
        mBud.Draw();
    } else if (state == 3 && note.mPosition == 0.0f && !note.mTieEnd) {
        if (onLine)
            mBud.SetColor(1.0f, 0.1f, 0.1f);
        else
            mBud.SetColor(0.3f, 0.3f, 1.0f);
        mBud.SetPosition(mX, mY);
        mBud.Draw();
        if (note.mKeyHeld) {
            // The light bud over it, always opaque.
            const float alpha = mAlpha;
            BG_Bitmap* shown = mBitmap;
            BG_Color::SetAlpha(1.0f);
            SetBitmap(&mBudLight);
            BG_IconTexture::Draw();
            SetBitmap(shown);
            BG_Color::SetAlpha(alpha);
        }
    } else {
        const int frame = FlowerFrame(note);
        if (frame >= 0) {
            BG_TimedBitmapArray& series = onLine ? mRedFlower : mBlueFlower;
            mFlower.SetBitmap(series.Bitmap(u32(frame)));
            mFlower.SetPosition(mX, mY);
            mFlower.Draw();
        }
    }
    if (mShowNames) {
        mName.SetBitmap(gSharedBitmaps.mNoteNames[line % 7]);
        mName.SetPosition(mX, mY);
        mName.Draw();
    }
}

BG_Bitmap* BG_FlowerNotePicture::AccidentalOf(const BG_MusicNote& note)
{
    if (!BG_Note::IsBlackKey(note.mNote)) return nullptr;
    return note.mFlat == 1 ? gSharedBitmaps.mFlat : gSharedBitmaps.mSharp;
}

void BG_FlowerNotePicture::DrawHorizontal(const BG_MusicNote& note)
{
    DrawFlower(note);
    if (!BG_Note::IsBlackKey(note.mNote)) return;
    const bool flat = note.mFlat == 1;
    mAccidental.SetBitmap(AccidentalOf(note));
    mAccidental.SetPosition(mX - 0.125f * mWidth - 0.5f * mAccidental.mWidth,
                            flat ? mY - 0.25f * mHeight : mY + 0.25f * mHeight);
    mAccidental.Draw();
}

void BG_FlowerNotePicture::DrawVertical(const BG_MusicNote& note)
{
    DrawFlower(note);
    if (!BG_Note::IsBlackKey(note.mNote)) return;
    const bool flat = note.mFlat == 1;
    mAccidental.SetBitmap(AccidentalOf(note));
    mAccidental.SetPosition(flat ? mX - 0.25f * mWidth : mX + 0.25f * mWidth, mY + 0.25f * mHeight);
    mAccidental.Draw();
}
