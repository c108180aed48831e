// A single note the learner can play, and a note of a chord with everything
// the notation needs.
#pragma once

#include "score/Note.h"
#include "score/StaffObject.h"

class BG_StaffNote : public BG_StaffObject, public BG_Note {
public:
    BG_StaffNote() : BG_StaffObject(kStaffNoteType) {}

    // Sets the point of the due state after which the note counts as passed.
    virtual void AdjustHold(u32 beatMs);

    u32 mKeyHeld = 0;
    u32 mDone = 0;
    u32 mFailed = 0;
    float mHoldPosition = 0.0f;
    u32 mShifted = 0;
    BG_Note mSourceNote;
    u32 mAutomatic = 0;
};

class BG_MusicNote : public BG_StaffNote {
public:
    ~BG_MusicNote() override = default;

    const char* Name() const override;
    u32 Line() const override;
    void AdjustHold(u32 beatMs) override;
    // Records of the song files (defined with the song-file code).
    void BinRead(BG_BinRecordFile& file) override;
    void BinWrite(BG_BinRecordFile& file) override;
    void TextRead(BG_TextRecordFile& file) override;

    void SetHold(float value) { mHoldPosition = mTie ? 1.0f : value; }

    u32 mTie = 0;
    u32 mTieUp = 0;
    u32 mTieEnd = 0;
    u32 mInitialLink = 0;
    u32 mFinalLink = 0;
    u32 mLinkTypesSet = 0;
    u32 mInitialLinkType = 0;
    u32 mFinalLinkType = 0;
    u32 mStemLength = 5;
    u32 mShowAccidental = 1;
    u32 mShowNatural = 0;
    u32 mAccidentalOutsideKey = 1;
    u32 mAlteredByKey = 0;
    u32 mAlwaysAccidental = 0;
    u32 mSecond = 0;
    u32 mWideAccidental = 0;
    u32 mToggleShift = 0;
    u32 mChangeLinkLength = 0;
};
