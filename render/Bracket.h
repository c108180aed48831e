// The brace in front of the two staffs: two filled outlines in a 4 x 40 box,
// its point at (mX, mY), its ends at mY +- mHeight / 2.
#pragma once

#include "render/ColorObject.h"

class BG_Bracket : public BG_ColorObject {
public:
    static constexpr int kPointCount = 17;

    BG_Bracket();
    virtual void InitShape();
    void Draw();

    float mUpper[kPointCount][2] = {};
    float mLower[kPointCount][2] = {};
};
