// The picture of a rest: a block for whole and half rests, the quarter-rest
// sign, or stacked flag heads on a slanted stick for the shorter values.
// Drawn on horizontal staffs only.
#pragma once

#include "render/StaffObjectPicture.h"
#include "score/PauseObject.h"

class BG_Pause : public BG_StaffObjectPicture {
public:
    BG_Pause();

    using BG_StaffObjectPicture::Draw;

    void SetRed(float v) override;
    void SetGreen(float v) override;
    void SetBlue(float v) override;
    void SetAlpha(float v) override;
    void SetSize(float w, float h) override;
    void SetVertical(u32 flag) override;
    void LoadPictures();
    void Draw(const BG_PauseObject& rest);
    void DrawHorizontal(const BG_PauseObject& rest);

    BG_IconTexture mBar;
    BG_IconTexture mQuarterRest;
    BG_IconTexture mFlagHead;
    BG_IconTexture mFlagStick;
    BG_IconTexture mDot;

private:
    template <typename Setter> void ForEachPart(Setter set);
    void DrawHeads(int count);
    void DrawDotBeside();
};
