// The picture of one kind of staff object. The game keeps one per kind and
// reuses it for every object of that kind: it places the picture on a staff,
// sizes and fades it, and asks it to draw the object.
#pragma once

#include "base/Types.h"
#include "render/Texture.h"
#include "time/TimeObject.h"

class BG_StaffObjectPicture : public BG_IconTexture, public BG_TimeRunObject {
public:
    BG_StaffObjectPicture() { SetAlpha(1.0f); }

    virtual void SetVertical(u32 flag) { mVertical = flag; }

    // Scrolling speed along the staff in drawing units per millisecond:
    // lengths that stand for time are a duration in ms times this.
    float mSpeed = 0.0f;
    u32 mVertical = 0;
    // 0 only in the advanced representation: selects the accidental rule and
    // lets the lengths of a due note shrink while it is held.
    u32 mSimpleView = 1;
};
