#include "render/IconTextureCartoon.h"

#include "base/Error.h"

BG_IconTextureCartoon::~BG_IconTextureCartoon()
{
    if (mOwnsFrames == 1) {
        delete mFrames;
    }
}

void BG_IconTextureCartoon::SetFrames(BG_TimedBitmapArray* frames)
{
    if (mOwnsFrames == 1 && mFrames != frames) {
        delete mFrames;
    }
    mFrames = frames;
}

void BG_IconTextureCartoon::SetStop(u32 flag)
{
    BG_TimeRunObject::SetStop(flag);
    mVisible = flag == 1 ? 0 : 1;
}

void BG_IconTextureCartoon::Start()
{
    SetTime(0);
    SetStop(0);
    BG_Bitmap* first = mFrames != nullptr ? mFrames->Bitmap(0) : nullptr;
    if (first != nullptr) {
        SetBitmap(first);
        mVisible = 1;
    } else {
        mVisible = 0;
    }
}

u32 BG_IconTextureCartoon::Update()
{
    if (mFrames == nullptr) {
        throw BG_Error("No bitmap attached to icon cartoon");
    }
    BG_Bitmap* bitmap = mFrames->FrameAt(mTime, mCyclic, mHoldLast);
    if (bitmap == nullptr) {
        mVisible = 0;
        return 0;
    }
    SetBitmap(bitmap);
    return 1;
}
