// The beginning (mInOctave = 1) or the end (0) of an octave mark on one
// staff; mUp and mOctaveUp are 1 for an octave-up mark.
#pragma once

#include "score/StaffObject.h"

class BG_OctaveObject : public BG_StaffObject {
public:
    BG_OctaveObject() : BG_StaffObject(kOctaveType) {}

    const char* Name() const override { return "Octave Object"; }
    // One of the four program-wide octave lines, by staff and direction.
    u32 Line() const override;
    // Records of the song files (defined with the song-file code).
    void BinRead(BG_BinRecordFile& file) override;
    void BinWrite(BG_BinRecordFile& file) override;
    void TextRead(BG_TextRecordFile& file) override;

    static void SetOctaveLines(u32 leftDown, u32 leftUp, u32 rightDown, u32 rightUp);
    static void ResetOctaveLines();

    bool IsBeginning() const { return mInOctave != 0; }

    u32 mAtTactStart = 0;
};
