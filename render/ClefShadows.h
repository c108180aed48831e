// The half-transparent clef pictures drawn where a clef changes in the
// middle of a staff: one for the bass clef, one for the treble clef, on the
// shared clef bitmaps.
#pragma once

#include "base/Types.h"
#include "render/Texture.h"

class BG_ClefShadows {
public:
    BG_ClefShadows();

    // Shows the shared clef bitmaps; they must be loaded.
    void Attach();
    // Sized in line distances and turned for an upright staff.
    void Size(float lineDistance, u32 vertical);
    // The picture of the clef a change of that hand's clef brings.
    BG_IconTexture& For(u32 left, u32 switched) { return (left != 0) == (switched != 0) ? mTreble : mBass; }

    BG_IconTexture mBass;
    BG_IconTexture mTreble;
};
