// A staff of one clef. The treble and the bass staff are the same staff with
// other numbers: where its five lines lie, where its C is, where each clef
// and each key-signature sign goes, where the time signature's digits go.
#pragma once

#include <string>

#include "render/Staff.h"

enum class BG_Clef { Treble, Bass };

// The numbers of one clef's staff, in line numbers.
struct BG_ClefStaffLines {
    const char* mClassName;  // names the staff in its errors
    BG_Clef mClef;           // its own clef; switched, it shows the other
    u32 mCLine;
    u32 mLedgerBelow;    // the first ledger line below the five lines
    u32 mLedgerAbove;    // and above them
    u32 mOwnClefLine;    // where its own clef is drawn
    u32 mOtherClefLine;  // and where the other clef is, when switched
    u32 mUpperNumberLine;
    u32 mLowerNumberLine;
    // Rows: own clef, then the other clef moved onto this staff.
    u32 mFlats[2][7];
    u32 mSharps[2][7];
};

class BG_ClefStaff : public BG_Staff {
public:
    u32 IsInStaff(const BG_StaffLine& line) const override
    {
        return line > mLines.mLedgerBelow && line < mLines.mLedgerAbove;
    }
    u32 IsAbove(const BG_StaffLine& line) const override { return line >= mLines.mLedgerAbove; }
    u32 IsBelow(const BG_StaffLine& line) const override { return line <= mLines.mLedgerBelow; }
    u32 IsCLine(const BG_StaffLine& line) const override { return line == mCLine; }
    void DrawClef(u32 switched) override;
    u32 KeyFlatLine(u32 index, u32 switched) const override;
    u32 KeySharpLine(u32 index, u32 switched) const override;
    u32 UpperNumberLine() const override { return mLines.mUpperNumberLine; }
    u32 LowerNumberLine() const override { return mLines.mLowerNumberLine; }

protected:
    explicit BG_ClefStaff(const BG_ClefStaffLines& lines);

private:
    const BG_ClefStaffLines& mLines;
    std::string mTooManyFlats;
    std::string mTooManySharps;
};
