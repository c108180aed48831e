// The common base of everything that stands on the treble or bass staff at
// some moment of a song.
#pragma once

#include <string>

#include "base/Types.h"
#include "score/StaffObjectFile.h"
#include "time/StateLifeObject.h"

// Type codes; files and the score test them.
constexpr u32 kStaffNoteType = 127;
constexpr u32 kPauseType = 128;
constexpr u32 kAccordType = 129;
constexpr u32 kTriolType = 150;
constexpr u32 kKeySwitchType = 200;
constexpr u32 kOctaveType = 201;
constexpr u32 kFinishType = 202;
constexpr u32 kLimitType = 203;
constexpr u32 kTactType = 255;

// The score's states.
constexpr u32 kStateFar = 0;
constexpr u32 kStateApproaching = 1;
constexpr u32 kStateClose = 2;
constexpr u32 kStateDue = 3;
constexpr u32 kStateJustPassed = 4;
constexpr u32 kStateGone = 5;
constexpr u32 kScoreStateNumber = 6;

// When set, octave marks do not move notes: lines are where notes sound.
extern u32 gIgnoreOctaveMarks;

class BG_StaffObject : public BG_StateLifeObject {
public:
    explicit BG_StaffObject(u32 type) : mType(type) {}
    ~BG_StaffObject() override = default;

    virtual const char* Name() const;
    virtual void SetDuration(u32 units);
    virtual void SetLocation(u32 units) { mLocation = units; }
    virtual void SetLeft(u32 flag) { mLeft = flag; }
    virtual void SetKeySwitched(u32 flag) { mKeySwitched = flag; }
    virtual void SetInOctave(u32 flag) { mInOctave = flag; }
    virtual void SetOctaveUp(u32 flag) { mOctaveUp = flag; }
    virtual void SetUp(u32 flag) { mUp = flag; }
    virtual void SetVisible(u32 flag) { mVisible = flag; }
    // The object's record of a song file; the base has none and fails.
    virtual void BinRead(BG_BinRecordFile& file);
    virtual void BinWrite(BG_BinRecordFile& file);
    virtual void TextRead(BG_TextRecordFile& file);
    virtual u32 Line() const { return 35; }

    bool IsNote() const { return mType == kStaffNoteType; }

    const u32 mType;
    u32 mDuration = 1;
    u32 mLocation = 0;
    u32 mLeft = 0;
    u32 mKeySwitched = 0;
    u32 mInOctave = 0;
    u32 mOctaveUp = 0;
    u32 mUp = 1;
    u32 mVisible = 1;

protected:
    // A line moved by the clef and octave state, as notes and triplet marks
    // are; never below 0. Signed, so that a low note moved down by a clef or
    // octave mark stops at line 0 instead of wrapping to a huge line count.
    u32 ShiftedLine(u32 line) const
    {
        i64 shifted = line;
        if (mKeySwitched) {
            shifted += mLeft ? -12 : 12;
        }
        if (!gIgnoreOctaveMarks && mInOctave) {
            shifted += mOctaveUp ? -7 : 7;
        }
        return shifted < 0 ? 0 : shifted > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<u32>(shifted);
    }

private:
    [[noreturn]] void FailNoRecord(const char* operation, const BG_StaffObjectFile& file) const;
};
