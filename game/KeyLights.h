// What the piano keyboard on screen lights, worked out from the score and the
// learner's keys without drawing: the notes due for the learner's hands (right
// and left apart), the keys held, and a wrong key while it is held. Also the
// span of keys it shows for a song.
#pragma once

#include <array>

#include "base/Types.h"

class BG_Keyboard;
class BG_StaffObjectArray;

enum class BG_KeyLight : u8 {
    None,
    RightHand,  // due for the right hand
    LeftHand,   // due for the left hand
    Held,       // held, and not wrong
    Wrong,      // held, and taken by no due note
};

using BG_KeyLights = std::array<BG_KeyLight, 128>;

// A held key outshines a due one, a wrong key every other light. The
// keyboard's view of the frame is read only while the learner plays (not
// listening, not finished): it is what the last judging left.
BG_KeyLights BG_LightKeys(const BG_StaffObjectArray& score, const BG_Keyboard& keyboard);

// The keys shown: from a C to a B, the song's lowest and highest notes
// rounded out to whole octaves, at least two (the second on the side of the
// notes nearer its edge); C3 to B4 for a score without notes.
struct BG_KeySpan {
    u32 mFirst = 48;
    u32 mLast = 71;
};
BG_KeySpan BG_KeyboardSpan(const BG_StaffObjectArray& score);
