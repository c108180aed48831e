#include "score/TactObject.h"

#include <new>

#include "base/Error.h"

BG_TactObject::BG_TactObject(u32 duration, u32 location, u32 left) : BG_StaffObject(kTactType)
{
    SetDuration(duration);
    SetLocation(location);
    SetLeft(left);
}

void BG_TactObject::SetKeyAlterations(u32 count, u32 flats)
{
    if (count > 7) {
        throw BG_Error("BG_StaffObjectArray::SetKeyAlterations: Number of key alterations is more than 7");
    }
    mKeyAlterations = count;
    mFlats = flats;
}

void BG_TactObject::SetTimeCompression(u32 msPerUnit)
{
    if (msPerUnit == 0) {
        throw BG_Error("BG_StaffObjectArray::SetTimeCompression: zero time compression");
    }
    mTimeCompression = msPerUnit;
}

void BG_TactObject::SetBitDuration(u32 units)
{
    if (units == 0) {
        throw BG_Error("BG_StaffObjectArray::SetBitDuration: zero bit duration");
    }
    mBitDuration = units;
}

void BG_TactObject::SetTaktBitNumber(u32 beats)
{
    if (beats == 0) {
        throw BG_Error("BG_StaffObjectArray::SetTaktBitNumber: zero tact bit number");
    }
    mTaktBitNumber = beats;
}

void BG_TactObject::CreateOctaveObject(u32 life, u32 up)
{
    mOctave.reset();
    try {
        mOctave = std::make_unique<BG_OctaveObject>();
    } catch (const std::bad_alloc&) {
        throw BG_Error("BG_TactObject::CreateOctaveObject:\nFailure create octave object");
    }
    mOctave->SetLocation(mLocation);
    mOctave->SetTime(mTime);
    mOctave->SetLife(life);
    mOctave->SetLeft(mLeft);
    mOctave->SetInOctave(1);
    mOctave->SetUp(up);
    mOctave->SetOctaveUp(up);
    mOctave->mAtTactStart = 1;
    SetInOctave(1);
}

void BG_TactObject::RemoveOctaveObject()
{
    mOctave.reset();
    SetInOctave(0);
}
