#include "render/TrueNotePicture.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Error.h"
#include "render/SharedBitmaps.h"

namespace {

// Strokes of a flag or beam by note value: 0 for a value outside the list.
int StrokeCount(u32 value)
{
    switch (value) {
    case 8:
    case 12:
        return 1;
    case 4:
    case 6:
        return 2;
    case 2:
    case 3:
        return 3;
    case 1:
        return 4;
    default:
        return 0;
    }
}

bool IsDotted(u32 duration)
{
    return duration == 96 || duration == 48 || duration == 24 || duration == 12 || duration == 6 ||
           duration == 3;
}

}  // namespace

BG_TrueNotePicture::BG_TrueNotePicture()
{
    BG_TrueNotePicture::SetRed(0.0f);
    BG_TrueNotePicture::SetGreen(0.0f);
    BG_TrueNotePicture::SetBlue(0.0f);
}

template <typename Setter> void BG_TrueNotePicture::ForEachPart(Setter set)
{
    for (BG_Color* part : {static_cast<BG_Color*>(&mTieArc), static_cast<BG_Color*>(&mTieEndArc),
                           static_cast<BG_Color*>(&mStem), static_cast<BG_Color*>(&mFlag),
                           static_cast<BG_Color*>(&mBeam), static_cast<BG_Color*>(&mAccidental),
                           static_cast<BG_Color*>(&mDot)})
        set(*part);
}

void BG_TrueNotePicture::SetRed(float v)
{
    BG_NotePicture::SetRed(v);
    ForEachPart([v](BG_Color& part) { part.SetRed(v); });
}

void BG_TrueNotePicture::SetGreen(float v)
{
    BG_NotePicture::SetGreen(v);
    ForEachPart([v](BG_Color& part) { part.SetGreen(v); });
}

void BG_TrueNotePicture::SetBlue(float v)
{
    BG_NotePicture::SetBlue(v);
    ForEachPart([v](BG_Color& part) { part.SetBlue(v); });
}

void BG_TrueNotePicture::SetAlpha(float v)
{
    BG_NotePicture::SetAlpha(v);
    ForEachPart([v](BG_Color& part) { part.SetAlpha(v); });
}

void BG_TrueNotePicture::SizeParts()
{
    const float w = mWidth;
    const float h = mHeight;
    if (mVertical) {
        mStem.SetHeight(0.15f * h);
        mStem.SetWidth(3.0f * w);
        mFlag.SetSize(2.0f * w, 0.7f * h);
        mBeam.SetWidth(0.375f * w);
        mAccidental.SetSize(2.0f * w, w);
        mDot.SetSize(0.25f * w, 0.25f * w);
        mHalfHeadHeight = 0.5f * w;
    } else {
        mStem.SetSize(0.15f * w, 3.0f * h);
        mFlag.SetSize(0.7f * w, 2.0f * h);
        mBeam.SetHeight(0.375f * h);
        mAccidental.SetSize(h, 2.0f * h);
        mDot.SetSize(0.25f * h, 0.25f * h);
        mHalfHeadHeight = 0.5f * h;
    }
}

void BG_TrueNotePicture::SetWidth(float w)
{
    BG_NotePicture::SetWidth(w);
    SizeParts();
}

void BG_TrueNotePicture::SetHeight(float h)
{
    BG_NotePicture::SetHeight(h);
    SizeParts();
}

void BG_TrueNotePicture::SetVertical(u32 flag)
{
    BG_NotePicture::SetVertical(flag);
    const int turns = flag ? 1 : 0;
    mQuarterTurns = turns;
    mStem.mQuarterTurns = turns;
    mFlag.mQuarterTurns = turns;
    mAccidental.mQuarterTurns = turns;
    mDot.mQuarterTurns = turns;
    SetWidth(mWidth);
    SetHeight(mHeight);
}

void BG_TrueNotePicture::LoadPictures()
{
    mHollowHead.LoadMaskImage("Data/note_white_mask.bmp", "Data/note_white_image.bmp");
    mFilledHead.LoadMaskImage("Data/note_black_mask.bmp", "Data/note_black_image.bmp");
    mFlagBitmap.LoadMaskImage("Data/note_flag_mask.bmp", "Data/note_flag_image.bmp");
    mStickBitmap.LoadMaskImage("Data/note_stick_mask.bmp", "Data/note_stick_image.bmp");
    mFlag.SetBitmap(&mFlagBitmap);
    mStem.SetBitmap(gSharedBitmaps.mBlank);
    mBeam.SetBitmap(gSharedBitmaps.mBlank);
    mDot.SetBitmap(gSharedBitmaps.mCircle);
    LoadLinks();
}

void BG_TrueNotePicture::DrawVertical(const BG_MusicNote&)
{
    throw BG_Error("BG_TrueNotePicture::DrawVertical - should never be called");
}

void BG_TrueNotePicture::DrawHorizontal(const BG_MusicNote& note)
{
    DrawAccidental(note);
    SetBitmap(note.mDuration >= 32 ? &mHollowHead : &mFilledHead);
    BG_IconTexture::Draw();
    if (note.mDuration <= 48 && note.mStemLength != 0) {
        DrawStem(note);
        // Only the note that carries the chord's stem carries its flags or beam.
        if (note.mDuration <= 12) DrawLinks(note);
    }
    DrawDot(note);
}

void BG_TrueNotePicture::DrawAccidental(const BG_MusicNote& note)
{
    BG_Bitmap* sign = nullptr;
    if (BG_Note::IsBlackKey(note.mNote)) {
        const bool show = mSimpleView ? note.mAccidentalOutsideKey : note.mShowAccidental;
        if (show) sign = note.mFlat == 1 ? gSharedBitmaps.mFlat : gSharedBitmaps.mSharp;
    } else {
        const bool show = mSimpleView ? note.mAlteredByKey : note.mShowNatural;
        if (show) sign = gSharedBitmaps.mNatural;
    }
    if (!sign) return;
    float near = 0.5f;
    float far = 1.5f;
    if ((note.mUp && note.mShifted) || (!note.mUp && !note.mShifted && note.mSecond))
        std::swap(near, far);
    const float f = note.mWideAccidental ? far : near;
    mAccidental.SetBitmap(sign);
    const bool flat = sign == gSharedBitmaps.mFlat && BG_Note::IsBlackKey(note.mNote);
    mAccidental.SetPosition(mX - f * mWidth - 0.5f * mAccidental.mWidth,
                            flat ? mY + 0.25f * mAccidental.mHeight : mY);
    mAccidental.Draw();
}

void BG_TrueNotePicture::DrawStem(const BG_MusicNote& note)
{
    const float w = mWidth;
    const float h = mHeight;
    const float b = mBeam.mHeight;
    const float reach = 0.5f * float(note.mStemLength);
    const float height = (note.mShifted ? reach + 0.1f : reach - 0.1f) * h + 0.5f * b;
    float x;
    float y;
    if (note.mUp) {
        x = note.mShifted ? mX - 0.42f * w : mX + 0.415f * w;
        y = (note.mShifted ? mY - 0.1f * h : mY + 0.1f * h) + 0.5f * height;
    } else {
        x = note.mShifted ? mX + 0.415f * w : mX - 0.42f * w;
        y = (note.mShifted ? mY + 0.1f * h : mY - 0.1f * h) - 0.5f * height;
    }
    mStem.SetHeight(height);
    mStem.SetPosition(x, y);
    mStem.Draw();
}

void BG_TrueNotePicture::DrawLinks(const BG_MusicNote& note)
{
    if (!note.mInitialLink) {
        DrawFlags(note.mDuration, note.mUp);
        return;
    }
    if (note.mFinalLink) return;  // the beam reaching this note was drawn by the one before
    const float full = mSpeed * float(note.mLife);
    float length = full;
    if (mSimpleView) {
        if (note.mState == 3)
            length = (1.0f - std::min(note.mPosition, note.mHoldPosition)) * full;
        else if (note.mState == 4)
            length = (1.0f - note.mHoldPosition) * full;
    }
    if (note.mChangeLinkLength) {
        if (note.mUp)
            length = std::max(length - 0.82f * mWidth, 0.0f);
        else
            length += 0.82f * mWidth;
    }
    const u32 initialType = note.mLinkTypesSet ? note.mInitialLinkType : note.mDuration;
    const u32 finalType = note.mLinkTypesSet ? note.mFinalLinkType : note.mDuration;
    DrawBeam(initialType, finalType, 0.5f * length, note.mUp);
}

void BG_TrueNotePicture::DrawDot(const BG_MusicNote& note)
{
    if (!IsDotted(note.mDuration)) return;
    const bool far = (note.mUp && !note.mShifted && note.mSecond) || (!note.mUp && note.mShifted);
    mDot.SetPosition(far ? mX + 2.0f * mWidth : mX + mWidth, mY + 0.25f * mHeight);
    mDot.Draw();
}

void BG_TrueNotePicture::DrawFlags(u32 duration, u32 up)
{
    const float stemTop = mStem.mY + 0.5f * mStem.mHeight;
    const float stemBottom = mStem.mY - 0.5f * mStem.mHeight;
    float y = up ? stemTop - 0.5f * mFlag.mHeight : stemBottom + 0.5f * mFlag.mHeight;
    mFlag.mMirror = up ? 0 : 1;
    mFlag.SetPosition(mStem.mX + 0.5f * (mStem.mWidth + mFlag.mWidth), y);
    mFlag.Draw();
    const int count = StrokeCount(duration);
    if (count == 0) {
        char text[80];
        std::snprintf(text, sizeof text, "BG_TrueNotePicture::DrawInitialLink(): uknown duration=%u",
                      duration);
        throw BG_Error(text);
    }
    for (int i = 1; i < count; ++i) {
        y += up ? -mHalfHeadHeight : mHalfHeadHeight;
        mFlag.SetPosition(mFlag.mX, y);
        mFlag.Draw();
    }
}

void BG_TrueNotePicture::DrawBeam(u32 initialType, u32 finalType, float halfLength, u32 up)
{
    mBeam.SetWidth(halfLength);
    mBeam.SetPosition(mStem.mX + 0.5f * halfLength, mBeam.mY);
    DrawBeamStrokes(initialType, up);
    mBeam.SetPosition(mBeam.mX + halfLength, mBeam.mY);
    DrawBeamStrokes(finalType, up);
}

void BG_TrueNotePicture::DrawBeamStrokes(u32 type, u32 up)
{
    float y = up ? mStem.mY + 0.5f * mStem.mHeight - 0.5f * mBeam.mHeight
                 : mStem.mY - 0.5f * mStem.mHeight + 0.5f * mBeam.mHeight;
    mBeam.SetPosition(mBeam.mX, y);
    mBeam.Draw();
    const int count = StrokeCount(type);
    if (count == 0) {
        char text[80];
        std::snprintf(text, sizeof text, "BG_TrueNotePicture::DrawInitialLink(): uknown link type=%u",
                      type);
        throw BG_Error(text);
    }
    for (int i = 1; i < count; ++i) {
        y += up ? -mHalfHeadHeight : mHalfHeadHeight;
        mBeam.SetPosition(mBeam.mX, y);
        mBeam.Draw();
    }
}
