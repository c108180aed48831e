// A visible counter of whole seconds: a coloured rectangle with the number
// in it, advanced like every timed object. Its reference point is the
// rectangle's bottom-left corner. Shows at most 999.
#pragma once

#include "render/ColorObject.h"
#include "render/StringImage.h"
#include "time/TimeObject.h"

class BG_TimeWatch : public BG_TimeRunObject, public BG_ColorObject {
public:
    // Time 0, stopped, showing "0".
    BG_TimeWatch();

    // Back to 0 and left stopped; SetStop(0) lets it count.
    void Start() override;
    u32 Update() override;

    void SetPosition(float x, float y) override;
    void SetWidth(float w) override;
    // The digits (capitals of the font) fill 0.9 of the height; needs the
    // font built.
    void SetHeight(float h) override;

    void Draw();

    BG_StringImage mText;

private:
    void PlaceText();
};
