#include "score/LimitObject.h"

u32 BG_FinishObject::LowLine() const
{
    return gIgnoreOctaveMarks ? mLowLine : mLowLineShifted;
}

u32 BG_FinishObject::HighLine() const
{
    return gIgnoreOctaveMarks ? mHighLine : mHighLineShifted;
}
