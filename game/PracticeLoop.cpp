#include "game/PracticeLoop.h"

#include <algorithm>

#include "game/PracticeSpeed.h"

u32 BG_PracticeLoop::LadderSpeed(u32 speed, u32 wrongKeys)
{
    if (speed > BG_PracticeSpeed::kNormal) {
        return speed;
    }
    if (wrongKeys == 0) {
        return std::min(BG_PracticeSpeed::Step(speed, 1), BG_PracticeSpeed::kNormal);
    }
    if (wrongKeys >= kBadPassWrongKeys) {
        return BG_PracticeSpeed::Step(speed, -1);
    }
    return speed;
}
