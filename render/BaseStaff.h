// The bass staff: lines 25 to 33, the F clef, its key-signature places.
#pragma once

#include "render/ClefStaff.h"

class BG_BaseStaff : public BG_ClefStaff {
public:
    BG_BaseStaff();
};
