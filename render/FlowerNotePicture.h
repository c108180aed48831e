// A note of the beginner representations: a bud that turns into a flower
// while the learner holds the key, red on a staff line and blue in a space,
// optionally with the note's name on it.
#pragma once

#include "render/Bitmap.h"
#include "render/NotePicture.h"
#include "render/Texture.h"
#include "render/BitmapArray.h"

class BG_FlowerNotePicture : public BG_NotePicture {
public:
    BG_FlowerNotePicture();

    void SetWidth(float w) override;
    void SetHeight(float h) override;
    void SetVertical(u32 flag) override;
    void SetAlpha(float a) override;
    void LoadPictures() override;
    void DrawVertical(const BG_MusicNote& note) override;
    void DrawHorizontal(const BG_MusicNote& note) override;

    // The frame of the flower series shown for a note now; -1 for none.
    int FlowerFrame(const BG_MusicNote& note) const;

    BG_IconTexture mBud;
    BG_Texture mAccidental;
    BG_IconTexture mFlower;
    BG_IconTexture mName;
    BG_Bitmap mBudLight;
    BG_Bitmap mBudDark;
    BG_Bitmap mRest;
    u32 mFrameCount = 5;
    BG_TimedBitmapArray mRedFlower;
    BG_TimedBitmapArray mBlueFlower;

private:
    void SizeParts();
    void DrawFlower(const BG_MusicNote& note);
    // The sign of a black key, or null for a white one.
    static BG_Bitmap* AccidentalOf(const BG_MusicNote& note);
};
