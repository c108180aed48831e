// The treble staff: lines 37 to 45, the G clef, its key-signature places.
#pragma once

#include "render/ClefStaff.h"

class BG_TrebleStaff : public BG_ClefStaff {
public:
    BG_TrebleStaff();
};
