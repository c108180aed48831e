// A rest.
#pragma once

#include "score/StaffObject.h"

class BG_PauseObject : public BG_StaffObject {
public:
    BG_PauseObject() : BG_StaffObject(kPauseType) {}

    const char* Name() const override { return "Pause Object"; }
    // mLine when set, else the default place on its staff.
    u32 Line() const override;
    // Records of the song files (defined with the song-file code).
    void BinRead(BG_BinRecordFile& file) override;
    void BinWrite(BG_BinRecordFile& file) override;
    void TextRead(BG_TextRecordFile& file) override;

    void SetLine(u32 line) { mLine = static_cast<u8>(line); }
    u32 HasLine() const { return mLine < 255 ? 1 : 0; }

    u8 mLine = 255;
};
