// While the played range loops, the bottom strip says so between the
// counters and the speed: its bars and the pass being played ("Loop 4-6,
// pass 3").
#pragma once

#include "render/StringImage.h"

class BG_Lesson;

class BG_LoopLabel {
public:
    BG_LoopLabel();

    // Nothing while the range does not loop. The text, of size charSize,
    // is centred at height y between left and right, narrowed when it
    // would not fit.
    void Draw(const BG_Lesson& lesson, float left, float right, float y, float charSize);

private:
    BG_StringImage mLabel;
};
