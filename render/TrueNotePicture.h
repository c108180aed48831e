// A note in standard notation: head, stem, flags or beam, accidental, dot.
// Drawn on horizontal staffs only.
#pragma once

#include "render/Bitmap.h"
#include "render/NotePicture.h"

class BG_TrueNotePicture : public BG_NotePicture {
public:
    BG_TrueNotePicture();

    void SetRed(float v) override;
    void SetGreen(float v) override;
    void SetBlue(float v) override;
    void SetAlpha(float v) override;
    void SetWidth(float w) override;
    void SetHeight(float h) override;
    void SetVertical(u32 flag) override;
    void LoadPictures() override;
    void DrawVertical(const BG_MusicNote& note) override;
    void DrawHorizontal(const BG_MusicNote& note) override;

    void DrawFlags(u32 duration, u32 up);
    void DrawBeam(u32 initialType, u32 finalType, float halfLength, u32 up);
    void DrawBeamStrokes(u32 type, u32 up);

    BG_IconTexture mStem;
    BG_IconTexture mFlag;
    BG_IconTexture mBeam;
    BG_IconTexture mAccidental;
    BG_IconTexture mDot;
    BG_Bitmap mHollowHead;
    BG_Bitmap mFilledHead;
    BG_Bitmap mFlagBitmap;
    BG_Bitmap mStickBitmap;
    float mHalfHeadHeight = 0.0f;

private:
    void SizeParts();
    void DrawAccidental(const BG_MusicNote& note);
    void DrawStem(const BG_MusicNote& note);
    void DrawLinks(const BG_MusicNote& note);
    void DrawDot(const BG_MusicNote& note);
    template <typename Setter> void ForEachPart(Setter set);
};
