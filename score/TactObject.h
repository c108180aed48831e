// One measure on one staff, with the tempo and key in force in it. The
// score creates a left and a right one for every measure.
#pragma once

#include <memory>

#include "score/OctaveObject.h"

class BG_TactObject : public BG_StaffObject {
public:
    BG_TactObject(u32 duration, u32 location, u32 left);
    ~BG_TactObject() override = default;

    const char* Name() const override { return "Tact Object"; }

    void SetKeyAlterations(u32 count, u32 flats);
    void SetTimeCompression(u32 msPerUnit);
    void SetBitDuration(u32 units);
    void SetTaktBitNumber(u32 beats);
    // The continuation of an octave mark that runs into this measure.
    void CreateOctaveObject(u32 life, u32 up);
    void RemoveOctaveObject();

    std::unique_ptr<BG_OctaveObject> mOctave;
    u32 mTimeCompression = 1;
    u32 mBitDuration = 1;
    u32 mTaktBitNumber = 1;
    u32 mKeyAlterations = 0;
    u32 mFlats = 0;
};
