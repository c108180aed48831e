// The two clef-specific staffs.
#include <algorithm>

#include "render/BaseStaff.h"
#include "render/TrebleStaff.h"

namespace {

// Rows: own clef, then the other clef moved onto this staff.
constexpr u32 kTrebleFlats[2][7] = {{41, 44, 40, 43, 39, 42, 38}, {39, 42, 38, 41, 37, 40, 36}};
constexpr u32 kTrebleSharps[2][7] = {{45, 42, 46, 43, 40, 44, 41}, {43, 40, 44, 41, 38, 42, 39}};
constexpr u32 kBassFlats[2][7] = {{27, 30, 26, 29, 25, 28, 24}, {29, 32, 28, 31, 27, 30, 26}};
constexpr u32 kBassSharps[2][7] = {{31, 28, 32, 29, 26, 30, 27}, {33, 30, 34, 31, 28, 32, 29}};

void CopyTable(u32 (&to)[2][7], const u32 (&from)[2][7])
{
    for (int row = 0; row < 2; ++row) std::copy(from[row], from[row] + 7, to[row]);
}

}  // namespace

BG_TrebleStaff::BG_TrebleStaff()
{
    mCLine = 42;
    CopyTable(mKeyFlatLines, kTrebleFlats);
    CopyTable(mKeySharpLines, kTrebleSharps);
}

void BG_TrebleStaff::DrawClef(u32 switched)
{
    if (switched)
        DrawClefPicture(mBassClef, 42);
    else
        DrawClefPicture(mTrebleClef, 41);
}

u32 BG_TrebleStaff::KeyFlatLine(u32 index, u32 switched) const
{
    return KeyLine(mKeyFlatLines, index, switched, "BG_TrebleStaff::KeyFlatLine: key alteration is more than 7");
}

u32 BG_TrebleStaff::KeySharpLine(u32 index, u32 switched) const
{
    return KeyLine(mKeySharpLines, index, switched, "BG_TrebleStaff::KeySharpLine: key alteration is more than 7");
}

BG_BaseStaff::BG_BaseStaff()
{
    mCLine = 28;
    CopyTable(mKeyFlatLines, kBassFlats);
    CopyTable(mKeySharpLines, kBassSharps);
}

void BG_BaseStaff::DrawClef(u32 switched)
{
    if (switched)
        DrawClefPicture(mTrebleClef, 29);
    else
        DrawClefPicture(mBassClef, 30);
}

u32 BG_BaseStaff::KeyFlatLine(u32 index, u32 switched) const
{
    return KeyLine(mKeyFlatLines, index, switched, "BG_BaseStaff::KeyFlatLine: key alteration is more than 7");
}

u32 BG_BaseStaff::KeySharpLine(u32 index, u32 switched) const
{
    return KeyLine(mKeySharpLines, index, switched, "BG_BaseStaff::KeySharpLine: key alteration is more than 7");
}
