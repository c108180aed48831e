// The grand staff: a bass and a treble staff sharing one rectangle in
// proportion to the line numbers each shows, joined by a brace, with the
// number of the current measure above the treble staff. Placing and drawing
// requests go to the staff of the hand concerned; the moving pictures are
// clipped at the two ends of the staffs.
#pragma once

#include <GL/gl.h>

#include "base/Types.h"
#include "render/BaseStaff.h"
#include "render/Bracket.h"
#include "render/Object.h"
#include "render/StaffLine.h"
#include "render/StringImage.h"
#include "render/TrebleStaff.h"

class BG_StaffPage : public BG_Object {
public:
    BG_StaffPage();
    BG_StaffPage(const BG_StaffPage&) = delete;
    BG_StaffPage& operator=(const BG_StaffPage&) = delete;

    void SetPosition(float x, float y) override;
    void SetWidth(float w) override;
    void SetHeight(float h) override;

    // Settings.
    void SetMode(u32 mode);
    void SetVertical(u32 flag);
    u32 IsVertical() const { return mVertical; }
    void SetBassRange(u32 count, u32 first);
    void SetTrebleRange(u32 count, u32 first);
    void SetBassMargins(u32 below, u32 above);
    void SetTrebleMargins(u32 below, u32 above);
    void SetLineRatio(float r);
    void SetLedgerFactor(float f);
    void SetBassLineColor(float r, float g, float b) { mBassStaff.SetLineColor(r, g, b); }
    void SetTrebleLineColor(float r, float g, float b) { mTrebleStaff.SetLineColor(r, g, b); }
    void SetBassOuterLineColor(float r, float g, float b) { mBassStaff.SetOuterLineColor(r, g, b); }
    void SetTrebleOuterLineColor(float r, float g, float b)
    {
        mTrebleStaff.SetOuterLineColor(r, g, b);
    }
    void SetSpaceColor(float r, float g, float b);
    void LoadPictures();

    // Queries; the leading staff is the treble staff, or the bass staff in mode 1.
    const BG_Staff& LeadingStaff() const;
    float LineDistance() const { return LeadingStaff().LineDistance(); }
    float ClefLength() const { return LeadingStaff().ClefLength(); }
    float SignLength(u32 isFlat) const { return LeadingStaff().SignLength(isFlat); }
    float NumberLength() const { return LeadingStaff().NumberLength(); }
    float Length() const { return mVertical ? mHeight : mWidth; }
    u32 TotalLineCount() const;
    u32 FirstLine() const;
    u32 LastLine() const;
    BG_Staff* StaffFor(u32 left);
    const BG_Staff* StaffFor(u32 left) const;
    static u32 WrittenLine(u32 pitch, u32 flat, u32 left, u32 keySwitched, u32 inOctave);

    // Through the hand's staff.
    u32 PlaceObject(BG_Object& object, u32 left, const BG_StaffLine& line, float fraction) const;
    u32 PlaceObjectBeside(BG_Object& object, u32 left, const BG_StaffLine& line, float fraction,
                          u32 shift, u32 side) const;
    u32 PlaceObjectAtLevel(BG_Object& object, u32 left, float level, float fraction) const;
    void DrawLedgerLines(BG_Object& object, u32 left, const BG_StaffLine& line, float fraction,
                         u32 shift, u32 side);

    // On both staffs or a chosen one.
    void DrawBody(bool onClearedGround = false);
    void DrawPointer(BG_Object& object, float fraction);
    void DrawClef(u32 left, u32 switched);
    void DrawKeySignature(u32 left, u32 switched, u32 count, u32 isFlat);
    void DrawTactBitNumber(u32 bitsPerTact, u32 bitDuration, u32 count, u32 isFlat);
    void DrawBracket();
    void ShowMeasureNumber(int n);

    // Clipping at the two ends of the staffs.
    void SetupClipPlanes();
    void EnableClip();
    void DisableClip();

    u32 mMode = 0;
    u32 mVertical = 1;
    u32 mMiddleCLine = 35;
    BG_BaseStaff mBassStaff;
    BG_TrebleStaff mTrebleStaff;
    BG_Bracket mBracket;
    BG_StringImage mMeasureNumber;
    float mPointerFraction = 1.0f;
    float mDurationScale = 0.0f;
    GLdouble mClipPlanes[4][4] = {};

private:
    void Layout();
    void GiveWholeRectangle(BG_Staff& staff);
    static void PlaceStaff(BG_Staff& staff, float x, float y, float w, float h);
};
