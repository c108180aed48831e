// A tuplet bracket. It stands twice in a song: as the beginning and as the
// end (mEnd = 1) of the same bracket. Objects inside it count their
// locations and durations in inner units from its start.
#pragma once

#include "score/StaffObject.h"

class BG_TriolObject : public BG_StaffObject {
public:
    BG_TriolObject() : BG_StaffObject(kTriolType) {}

    const char* Name() const override { return "Triol Object"; }
    // mDrawLine, moved by the clef and octave state as a note's line.
    u32 Line() const override { return ShiftedLine(mDrawLine); }
    // Records of the song files (defined with the song-file code).
    void BinRead(BG_BinRecordFile& file) override;
    void BinWrite(BG_BinRecordFile& file) override;
    void TextRead(BG_TextRecordFile& file) override;

    void SetNoteNumber(u32 count);
    void SetInnerDuration(u32 units);
    // The arc reaches from the first note to the middle of the last.
    void AdjustArcLength(u32 msPerUnit);

    u32 mNoteNumber = 1;
    u32 mInnerDuration = 1;
    u32 mArcLength = 0;
    u32 mDrawLine = 35;
    u32 mHide = 0;
    u32 mArc = 1;
    u32 mEnd = 0;
};
