// The bass staff: lines 25 to 33, the F clef, its key-signature places.
#pragma once

#include "render/Staff.h"

class BG_BaseStaff : public BG_Staff {
public:
    BG_BaseStaff();

    u32 IsInStaff(const BG_StaffLine& line) const override { return line > 23 && line < 35; }
    u32 IsAbove(const BG_StaffLine& line) const override { return line >= 35; }
    u32 IsBelow(const BG_StaffLine& line) const override { return line <= 23; }
    u32 IsCLine(const BG_StaffLine& line) const override { return line == mCLine; }
    void DrawClef(u32 switched) override;
    u32 KeyFlatLine(u32 index, u32 switched) const override;
    u32 KeySharpLine(u32 index, u32 switched) const override;
    u32 UpperNumberLine() const override { return 31; }
    u32 LowerNumberLine() const override { return 26; }
};
