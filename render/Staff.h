// A staff: five lines with their spaces and faint ledger guides, a clef, a key
// signature, a time signature and the yellow line-pointer. It also holds the
// geometry every picture of the score is placed by: a line number and a
// fraction of the staff's length become a position on the screen.
#pragma once

#include <list>

#include "base/Types.h"
#include "render/Texture.h"
#include "render/Object.h"
#include "render/StaffLine.h"
#include "render/StringImage.h"

// A stretch of the staff's length drawn in one colour. Only the one plain
// segment over the whole length exists.
struct BG_StaffGradient {
    float mFrom = 0.0f;
    float mTo = 1.0f;
    float mColor[3] = {1.0f, 1.0f, 1.0f};
    u32 mPlain = 1;
    u32 mDirection = 0;
};

class BG_Staff : public BG_Object {
public:
    // A staff never shows more line numbers than this; ranges computed from
    // songs are limited to it so that drawing stays bounded.
    static constexpr u32 kMaxLineCount = 256;

    BG_Staff();
    BG_Staff(const BG_Staff&) = delete;
    BG_Staff& operator=(const BG_Staff&) = delete;
    virtual ~BG_Staff() = default;

    void SetSize(float w, float h) override;
    void SetWidth(float w) override;
    void SetHeight(float h) override;

    virtual u32 IsInStaff(const BG_StaffLine& line) const = 0;
    virtual u32 IsAbove(const BG_StaffLine& line) const = 0;
    virtual u32 IsBelow(const BG_StaffLine& line) const = 0;
    virtual u32 IsCLine(const BG_StaffLine& line) const;
    virtual void DrawClef(u32 switched);
    virtual u32 KeyFlatLine(u32 index, u32 switched) const = 0;
    virtual u32 KeySharpLine(u32 index, u32 switched) const = 0;
    virtual u32 UpperNumberLine() const = 0;
    virtual u32 LowerNumberLine() const = 0;

    // Settings.
    void SetRange(u32 count, u32 first);
    void SetMargins(u32 below, u32 above);
    void SetVertical(u32 flag);
    void SetLineColor(float r, float g, float b);
    void SetSpaceColor(float r, float g, float b);
    void SetOuterLineColor(float r, float g, float b);
    void LoadPictures();
    float LineDistance() const { return mLineDistance; }

    // Geometry, relative to the staff's own frame.
    float Extent() const { return mVertical ? mWidth : mHeight; }
    float Length() const { return mVertical ? mHeight : mWidth; }
    float Thickness(const BG_StaffLine& line) const;
    float Centre(const BG_StaffLine& line) const;
    float Start(const BG_StaffLine& line) const;
    float End(const BG_StaffLine& line) const;
    u32 IsOutside(const BG_StaffLine& line) const;
    u32 IsOutside(const BG_StaffLine& line, float fraction) const;
    u32 LastLine() const { return mFirstLine + mLineCount - 1; }
    float ClefLength() const;
    float SignLength(u32 isFlat) const;
    float NumberLength() const;

    // Placing pictures (absolute positions).
    u32 PlaceObject(BG_Object& object, const BG_StaffLine& line, float fraction) const;
    u32 PlaceObjectBeside(BG_Object& object, const BG_StaffLine& line, float fraction, u32 shift,
                          u32 side) const;
    u32 PlaceObjectAtLevel(BG_Object& object, float level, float fraction) const;

    // Drawing. onClearedGround: the body goes straight onto the cleared
    // frame, so spaces of the clear colour are left as they are (a software
    // rasteriser pays for every pixel, and the spaces are most of a page).
    void DrawBody(bool onClearedGround = false);
    void DrawKeySignature(u32 count, u32 isFlat, u32 switched);
    void DrawTactBitNumber(u32 bitsPerTact, u32 bitDuration, u32 count, u32 isFlat);
    void DrawLedgerLines(BG_Object& object, const BG_StaffLine& line, float fraction, u32 shift,
                         u32 side);
    void DrawPointer(BG_Object& object, float fraction);

    BG_IconTexture mBassClef;
    BG_IconTexture mTrebleClef;
    float mLineDistance = 0.0f;
    float mLineRatio = 1.0f;
    u32 mLineCount = 1;
    u32 mFirstLine = 60;
    u32 mMarginBelow = 1;
    u32 mMarginAbove = 1;
    float mLineColor[3] = {0.0f, 0.0f, 0.0f};
    float mSpaceColor[3] = {1.0f, 1.0f, 1.0f};
    float mOuterLineColor[3] = {0.97f, 0.97f, 0.97f};
    u32 mVertical = 1;
    float mLedgerFactor = 0.75f;
    float mPointerFactor = 0.5f;
    BG_IconTexture mPointer;
    BG_IconTexture mSharp;
    BG_IconTexture mFlat;
    BG_StringImage mUpperNumber;
    BG_StringImage mLowerNumber;
    std::list<BG_StaffGradient> mSegments;
    u32 mMiddleCLine = 35;
    u32 mKeyFlatLines[2][7] = {};
    u32 mKeySharpLines[2][7] = {};
    u32 mCLine = 0;

protected:
    void Layout();
    // Places a clef picture at the line and draws it.
    void DrawClefPicture(BG_IconTexture& clef, u32 line);
    // The key-signature line of alteration `index` from one of the tables;
    // an index of 7 or more raises `tooMany`.
    static u32 KeyLine(const u32 (&lines)[2][7], u32 index, u32 switched, const char* tooMany);

private:
    float Position(float levelFromFirst) const;
    u32 PlaceAt(BG_Object& object, float across, float fraction) const;
    // Makes `text` show the unsigned number without allocating each frame.
    static void SetNumber(BG_StringImage& text, u32 value);
};
