// The treble staff: lines 37 to 45, the G clef, its key-signature places.
#pragma once

#include "render/Staff.h"

class BG_TrebleStaff : public BG_Staff {
public:
    BG_TrebleStaff();

    u32 IsInStaff(const BG_StaffLine& line) const override { return line > 35 && line < 47; }
    u32 IsAbove(const BG_StaffLine& line) const override { return line >= 47; }
    u32 IsBelow(const BG_StaffLine& line) const override { return line <= 35; }
    u32 IsCLine(const BG_StaffLine& line) const override { return line == mCLine; }
    void DrawClef(u32 switched) override;
    u32 KeyFlatLine(u32 index, u32 switched) const override;
    u32 KeySharpLine(u32 index, u32 switched) const override;
    u32 UpperNumberLine() const override { return 43; }
    u32 LowerNumberLine() const override { return 38; }
};
