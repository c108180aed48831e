#include "score/PauseObject.h"

#include "score/KeySwitchObject.h"

u32 BG_PauseObject::Line() const
{
    if (mLine < 255) {
        return mLine;
    }
    return mLeft ? 30 : 42;
}

u32 BG_KeySwitchObject::Line() const
{
    if (mLeft) {
        return mKeySwitched ? 28 : 30;
    }
    return mKeySwitched ? 42 : 40;
}
