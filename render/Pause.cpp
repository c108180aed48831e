#include "render/Pause.h"

#include "base/Error.h"
#include "render/SharedBitmaps.h"

BG_Pause::BG_Pause()
{
    BG_Pause::SetRed(0.0f);
    BG_Pause::SetGreen(0.0f);
    BG_Pause::SetBlue(0.0f);
}

template <typename Setter> void BG_Pause::ForEachPart(Setter set)
{
    for (BG_IconTexture* part : {&mBar, &mQuarterRest, &mFlagHead, &mFlagStick, &mDot}) set(*part);
}

void BG_Pause::SetRed(float v)
{
    BG_StaffObjectPicture::SetRed(v);
    ForEachPart([v](BG_IconTexture& part) { part.SetRed(v); });
}

void BG_Pause::SetGreen(float v)
{
    BG_StaffObjectPicture::SetGreen(v);
    ForEachPart([v](BG_IconTexture& part) { part.SetGreen(v); });
}

void BG_Pause::SetBlue(float v)
{
    BG_StaffObjectPicture::SetBlue(v);
    ForEachPart([v](BG_IconTexture& part) { part.SetBlue(v); });
}

void BG_Pause::SetAlpha(float v)
{
    BG_StaffObjectPicture::SetAlpha(v);
    ForEachPart([v](BG_IconTexture& part) { part.SetAlpha(v); });
}

void BG_Pause::SetSize(float w, float h)
{
    SetWidth(w);
    SetHeight(h);
    if (mVertical) {
        mBar.SetSize(0.5f * w, w);
        mQuarterRest.SetSize(3.0f * w, w);
        mFlagHead.SetSize(w, w);
        mFlagStick.SetSize(w, w);
        mDot.SetSize(0.25f * w, 0.25f * w);
    } else {
        mBar.SetSize(h, 0.5f * h);
        mQuarterRest.SetSize(h, 3.0f * h);
        mFlagHead.SetSize(h, h);
        mFlagStick.SetSize(h, h);
        mDot.SetSize(0.25f * h, 0.25f * h);
    }
}

void BG_Pause::SetVertical(u32 flag)
{
    BG_StaffObjectPicture::SetVertical(flag);
    ForEachPart([flag](BG_IconTexture& part) { part.mQuarterTurns = flag ? 1 : 0; });
}

void BG_Pause::LoadPictures()
{
    mBar.SetBitmap(gSharedBitmaps.mBlank);
    mDot.SetBitmap(gSharedBitmaps.mCircle);
    mQuarterRest.LoadMaskImage("Data/pause_quarter_mask.bmp", "Data/pause_quarter_image.bmp");
    mFlagHead.LoadMaskImage("Data/pause_eight_head_mask.bmp", "Data/pause_eight_head_image.bmp");
    mFlagStick.LoadMaskImage("Data/pause_eight_stick_mask.bmp", "Data/pause_eight_stick_image.bmp");
}

void BG_Pause::Draw(const BG_PauseObject& rest)
{
    if (mVertical) return;
    DrawHorizontal(rest);
}

void BG_Pause::DrawDotBeside()
{
    mDot.SetPosition(mX + 0.75f * mWidth, mY);
    mDot.Draw();
}

void BG_Pause::DrawHeads(int count)
{
    float x = mX;
    float y = mY - 0.25f * mHeight;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            x -= 0.421875f * mFlagHead.mWidth;
            y -= mFlagHead.mHeight;
        }
        mFlagHead.SetPosition(x, y);
        mFlagHead.Draw();
    }
    mFlagStick.SetPosition(x, y - mFlagHead.mHeight);
    mFlagStick.Draw();
}

void BG_Pause::DrawHorizontal(const BG_PauseObject& rest)
{
    const float h = mHeight;
    switch (rest.mDuration) {
    case 96:
    case 64:
        mBar.SetPosition(mX, mY + 0.25f * h);
        mBar.Draw();
        break;
    case 48:
    case 32:
        mBar.SetPosition(mX, mY - 0.25f * h);
        mBar.Draw();
        break;
    case 24:
    case 16:
        mQuarterRest.SetPosition(mX, mY - 0.25f * h);
        mQuarterRest.Draw();
        break;
    case 12:
    case 8:
        DrawHeads(1);
        break;
    case 6:
    case 4:
        DrawHeads(2);
        break;
    case 3:
    case 2:
        DrawHeads(3);
        break;
    case 1:
        DrawHeads(4);
        break;
    default:
        throw BG_Error("BG_Pause::DrawHorizontal:/n Uknown pause duration");
    }
    switch (rest.mDuration) {
    case 96:
    case 48:
        mDot.SetPosition(mBar.mX + 0.75f * mWidth, mBar.mY);
        mDot.Draw();
        break;
    case 24:
    case 12:
    case 6:
    case 3:
        DrawDotBeside();
        break;
    default:
        break;
    }
}
