// A clef change on one staff (mLeft) at mLocation. The score stores in
// mKeySwitched the clef state that holds after it.
#pragma once

#include "score/StaffObject.h"

class BG_KeySwitchObject : public BG_StaffObject {
public:
    BG_KeySwitchObject() : BG_StaffObject(kKeySwitchType) {}

    const char* Name() const override { return "Key Switch Object"; }
    u32 Line() const override;
    // Records of the song files (defined with the song-file code).
    void BinRead(BG_BinRecordFile& file) override;
    void BinWrite(BG_BinRecordFile& file) override;
    void TextRead(BG_TextRecordFile& file) override;
};
