#include "render/ClefStaff.h"

#include <algorithm>

#include "render/BaseStaff.h"
#include "render/TrebleStaff.h"

namespace {

// The other clef's key rows are the other staff's own rows, moved onto this
// staff by 12 line numbers. Kept as a table, one staff under the other.
// clang-format off
constexpr BG_ClefStaffLines kTrebleLines = {
    .mClassName = "BG_TrebleStaff", .mClef = BG_Clef::Treble, .mCLine = 42, .mLedgerBelow = 35, .mLedgerAbove = 47,
    .mOwnClefLine = 41, .mOtherClefLine = 42, .mUpperNumberLine = 43, .mLowerNumberLine = 38,
    .mFlats = {{41, 44, 40, 43, 39, 42, 38}, {39, 42, 38, 41, 37, 40, 36}},
    .mSharps = {{45, 42, 46, 43, 40, 44, 41}, {43, 40, 44, 41, 38, 42, 39}}};
constexpr BG_ClefStaffLines kBassLines = {
    .mClassName = "BG_BaseStaff", .mClef = BG_Clef::Bass, .mCLine = 28, .mLedgerBelow = 23, .mLedgerAbove = 35,
    .mOwnClefLine = 30, .mOtherClefLine = 29, .mUpperNumberLine = 31, .mLowerNumberLine = 26,
    .mFlats = {{27, 30, 26, 29, 25, 28, 24}, {29, 32, 28, 31, 27, 30, 26}},
    .mSharps = {{31, 28, 32, 29, 26, 30, 27}, {33, 30, 34, 31, 28, 32, 29}}};
// clang-format on

void CopyTable(u32 (&to)[2][7], const u32 (&from)[2][7])
{
    for (int row = 0; row < 2; ++row) std::copy(from[row], from[row] + 7, to[row]);
}

}  // namespace

BG_ClefStaff::BG_ClefStaff(const BG_ClefStaffLines& lines)
    : mLines(lines),
      mTooManyFlats(std::string(lines.mClassName) + "::KeyFlatLine: key alteration is more than 7"),
      mTooManySharps(std::string(lines.mClassName) + "::KeySharpLine: key alteration is more than 7")
{
    mCLine = lines.mCLine;
    CopyTable(mKeyFlatLines, lines.mFlats);
    CopyTable(mKeySharpLines, lines.mSharps);
}

void BG_ClefStaff::DrawClef(u32 switched)
{
    BG_IconTexture& own = mLines.mClef == BG_Clef::Treble ? mTrebleClef : mBassClef;
    BG_IconTexture& other = mLines.mClef == BG_Clef::Treble ? mBassClef : mTrebleClef;
    if (switched)
        DrawClefPicture(other, mLines.mOtherClefLine);
    else
        DrawClefPicture(own, mLines.mOwnClefLine);
}

u32 BG_ClefStaff::KeyFlatLine(u32 index, u32 switched) const
{
    return KeyLine(mKeyFlatLines, index, switched, mTooManyFlats.c_str());
}

u32 BG_ClefStaff::KeySharpLine(u32 index, u32 switched) const
{
    return KeyLine(mKeySharpLines, index, switched, mTooManySharps.c_str());
}

BG_TrebleStaff::BG_TrebleStaff() : BG_ClefStaff(kTrebleLines) {}

BG_BaseStaff::BG_BaseStaff() : BG_ClefStaff(kBassLines) {}
