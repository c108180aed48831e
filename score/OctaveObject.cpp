#include "score/OctaveObject.h"

namespace {

struct OctaveLines {
    u32 leftDown = 23;
    u32 leftUp = 35;
    u32 rightDown = 35;
    u32 rightUp = 47;
};

OctaveLines gOctaveLines;

}  // namespace

u32 BG_OctaveObject::Line() const
{
    if (mLeft) {
        return mUp ? gOctaveLines.leftUp : gOctaveLines.leftDown;
    }
    return mUp ? gOctaveLines.rightUp : gOctaveLines.rightDown;
}

void BG_OctaveObject::SetOctaveLines(u32 leftDown, u32 leftUp, u32 rightDown, u32 rightUp)
{
    gOctaveLines = {leftDown, leftUp, rightDown, rightUp};
}

void BG_OctaveObject::ResetOctaveLines()
{
    gOctaveLines = OctaveLines{};
}
