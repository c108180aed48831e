// The column of result pictures beside the staff: every right note adds a
// picture, stacked upwards (or rightwards) from the column's bottom-left
// corner, the newest fading in over 300 ms. Pictures come from the numbered
// series loaded through the BG_BitmapArray part ("result", 2 for the game).
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"
#include "render/BitmapArray.h"
#include "render/Object.h"
#include "render/StringImage.h"
#include "render/Texture.h"
#include "time/TimeObject.h"
#include "time/TimeProcess.h"

struct BG_ResultColumnElement {
    i32 mType = 0;
    u32 mNumber = 0;  // 0 for the first result, then one more each
    std::string mText;
};

class BG_ResultColumn : public BG_Object, public BG_TimeRunObject, public BG_BitmapArray {
public:
    static constexpr u32 kFadeInterval = 300;

    BG_ResultColumn();

    // Value and picture index of a result type (2, 3, 4); any other type is
    // worth 0 and has no picture (-1).
    virtual u32 ValueOfType(i32 type);
    virtual i32 BitmapOfType(i32 type);
    // Called after each result is drawn, with the icon at its place.
    virtual void DrawResultHook(const BG_ResultColumnElement& element);

    // The object's position is the column's bottom-left corner.
    void SetWidth(float w) override;
    void SetHeight(float h) override;
    u32 RunInterval(u32 dt) override;
    u32 Update() override;

    void SetMaxShowResult(u32 n);
    // Takes effect at the next SetWidth or SetHeight.
    void SetVertical(u32 flag) { mVertical = flag; }
    void SetIconColor(float r, float g, float b, float a) { mIcon.SetColor(r, g, b, a); }
    // Answers 1 when the result was added, 0 for a type without picture.
    u32 AddResult(i32 type, const std::string& text);
    void Reset();
    void Draw();

    std::vector<BG_ResultColumnElement> mResults;
    u32 mTotal = 0;
    BG_IconTexture mIcon;
    BG_StringImage mLabel;
    BG_TimeProcess mFadeProcess{kFadeInterval};
    u32 mMaxShowResult = 10;
    float mStep = 1.0f / 9.0f;
    u32 mVertical = 1;

private:
    void SizeIcon();
    void DrawResult(const BG_ResultColumnElement& element, float x, float y, bool newest);
};
