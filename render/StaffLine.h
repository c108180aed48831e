// A line number of the staffs (diatonic steps, middle C = 35), as handed to
// the staffs, the staff page and the keyboard.
#pragma once

#include "base/Types.h"

class BG_StaffLine {
public:
    BG_StaffLine() = default;
    BG_StaffLine(u32 line) : mLine(line) {}
    BG_StaffLine& operator=(u32 line)
    {
        mLine = line;
        return *this;
    }
    operator u32() const { return mLine; }
    u32 Value() const { return mLine; }

private:
    u32 mLine = 0;
};
