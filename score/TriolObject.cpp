#include "score/TriolObject.h"

#include <algorithm>

#include "base/Error.h"

void BG_TriolObject::SetNoteNumber(u32 count)
{
    if (count == 0) {
        throw BG_Error("BG_TriolObject::SetNoteNumber:\nNo note in triol");
    }
    mNoteNumber = count;
}

void BG_TriolObject::SetInnerDuration(u32 units)
{
    if (units == 0) {
        throw BG_Error("BG_TriolObject::SetInnerDuration:\nZero inner duration for triol");
    }
    mInnerDuration = units;
}

void BG_TriolObject::AdjustArcLength(u32 msPerUnit)
{
    if (mNoteNumber == 0) {
        throw BG_Error("BG_TriolObject::AdjustArcLength:\nZero note number");
    }
    const double length = static_cast<double>(static_cast<u64>(mDuration) * msPerUnit);
    const double arc = length * (mNoteNumber - 0.5) / mNoteNumber;
    mArcLength = static_cast<u32>(std::min(arc, 4294967295.0));
}
