// The start or the end of the played range, and the song's end mark.
#pragma once

#include "score/StaffObject.h"

class BG_LimitObject : public BG_StaffObject {
public:
    BG_LimitObject() : BG_StaffObject(kLimitType) {}

    const char* Name() const override { return "Limit Object"; }
};

// Also records the lines the song reaches, for the layout of the staves;
// the stored lines never lie inside the staves.
class BG_FinishObject : public BG_StaffObject {
public:
    BG_FinishObject() : BG_StaffObject(kFinishType) {}

    const char* Name() const override { return "Finish Object"; }

    void SetLowLine(u32 line) { if (line > 25) mLowLine = line; }
    void SetHighLine(u32 line) { if (line < 45) mHighLine = line; }
    void SetLowLineShifted(u32 line) { if (line > 25) mLowLineShifted = line; }
    void SetHighLineShifted(u32 line) { if (line < 45) mHighLineShifted = line; }
    // As the notes sound when octave marks are ignored, else as written.
    u32 LowLine() const;
    u32 HighLine() const;

    u32 mLowLine = 25;
    u32 mHighLine = 45;
    u32 mLowLineShifted = 25;
    u32 mHighLineShifted = 45;
};
