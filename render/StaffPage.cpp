#include "render/StaffPage.h"

#include <algorithm>
#include <cstdio>

#include "score/Note.h"

BG_StaffPage::BG_StaffPage()
{
    mMode = 0;
    mPointerFraction = 1.0f;
    mDurationScale = 0.0f;
    SetVertical(1);
    mBracket.SetColor(0.2f, 0.2f, 0.2f);
    mMeasureNumber.SetColor(0.2f, 0.2f, 0.2f);
    mMeasureNumber.mAlign = 1;
    mMeasureNumber = "0";
}

void BG_StaffPage::SetPosition(float x, float y)
{
    BG_Object::SetPosition(x, y);
    Layout();
}

void BG_StaffPage::SetWidth(float w)
{
    BG_Object::SetWidth(w);
    Layout();
}

void BG_StaffPage::SetHeight(float h)
{
    BG_Object::SetHeight(h);
    Layout();
}

void BG_StaffPage::SetMode(u32 mode)
{
    mMode = mode;
    mBassStaff.mVisible = mode == 2 ? 0 : 1;
    mTrebleStaff.mVisible = mode == 1 ? 0 : 1;
    Layout();
}

void BG_StaffPage::SetVertical(u32 flag)
{
    mVertical = flag;
    mBassStaff.SetVertical(flag);
    mTrebleStaff.SetVertical(flag);
    Layout();
}

void BG_StaffPage::SetBassRange(u32 count, u32 first)
{
    mBassStaff.SetRange(count, first);
    Layout();
}

void BG_StaffPage::SetTrebleRange(u32 count, u32 first)
{
    mTrebleStaff.SetRange(count, first);
    Layout();
}

void BG_StaffPage::SetBassMargins(u32 below, u32 above)
{
    mBassStaff.SetMargins(below, above);
    Layout();
}

void BG_StaffPage::SetTrebleMargins(u32 below, u32 above)
{
    mTrebleStaff.SetMargins(below, above);
    Layout();
}

void BG_StaffPage::SetLineRatio(float r)
{
    mBassStaff.mLineRatio = r;
    mTrebleStaff.mLineRatio = r;
}

void BG_StaffPage::SetLedgerFactor(float f)
{
    mBassStaff.mLedgerFactor = f;
    mTrebleStaff.mLedgerFactor = f;
}

void BG_StaffPage::SetSpaceColor(float r, float g, float b)
{
    mBassStaff.SetSpaceColor(r, g, b);
    mTrebleStaff.SetSpaceColor(r, g, b);
}

void BG_StaffPage::LoadPictures()
{
    mBassStaff.LoadPictures();
    mTrebleStaff.LoadPictures();
}

const BG_Staff& BG_StaffPage::LeadingStaff() const
{
    if (mMode == 1) return mBassStaff;
    return mTrebleStaff;
}

u32 BG_StaffPage::TotalLineCount() const
{
    if (mMode == 1) return mBassStaff.mLineCount;
    if (mMode == 2) return mTrebleStaff.mLineCount;
    const u32 last = std::max(mBassStaff.LastLine(), mTrebleStaff.LastLine());
    const u32 first = std::min(mBassStaff.mFirstLine, mTrebleStaff.mFirstLine);
    return last - first + 1;
}

u32 BG_StaffPage::FirstLine() const
{
    return mMode == 2 ? mTrebleStaff.mFirstLine : mBassStaff.mFirstLine;
}

u32 BG_StaffPage::LastLine() const
{
    return mMode == 1 ? mBassStaff.LastLine() : mTrebleStaff.LastLine();
}

const BG_Staff* BG_StaffPage::StaffFor(u32 left) const
{
    if (mMode == 1) return left != 0 ? &mBassStaff : nullptr;
    if (mMode == 2) return left == 0 ? &mTrebleStaff : nullptr;
    if (left == 1) return &mBassStaff;
    return &mTrebleStaff;
}

BG_Staff* BG_StaffPage::StaffFor(u32 left)
{
    return const_cast<BG_Staff*>(static_cast<const BG_StaffPage*>(this)->StaffFor(left));
}

u32 BG_StaffPage::WrittenLine(u32 pitch, u32 flat, u32 left, u32 keySwitched, u32 inOctave)
{
    // Signed, and never below line 0, so that a low note cannot wrap.
    i64 line = BG_Note::LineOf(pitch, flat);
    if (keySwitched == 1)
        line += left != 0 ? -12 : 12;
    else if (inOctave == 1)
        line += left != 0 ? 7 : -7;
    return u32(std::max<i64>(line, 0));
}

u32 BG_StaffPage::PlaceObject(BG_Object& object, u32 left, const BG_StaffLine& line,
                              float fraction) const
{
    const BG_Staff* staff = StaffFor(left);
    return staff ? staff->PlaceObject(object, line, fraction) : 0;
}

u32 BG_StaffPage::PlaceObjectBeside(BG_Object& object, u32 left, const BG_StaffLine& line,
                                    float fraction, u32 shift, u32 side) const
{
    const BG_Staff* staff = StaffFor(left);
    return staff ? staff->PlaceObjectBeside(object, line, fraction, shift, side) : 0;
}

u32 BG_StaffPage::PlaceObjectAtLevel(BG_Object& object, u32 left, float level,
                                     float fraction) const
{
    const BG_Staff* staff = StaffFor(left);
    return staff ? staff->PlaceObjectAtLevel(object, level, fraction) : 0;
}

void BG_StaffPage::DrawLedgerLines(BG_Object& object, u32 left, const BG_StaffLine& line,
                                   float fraction, u32 shift, u32 side)
{
    if (BG_Staff* staff = StaffFor(left)) staff->DrawLedgerLines(object, line, fraction, shift, side);
}

void BG_StaffPage::DrawBody(bool onClearedGround)
{
    mBassStaff.DrawBody(onClearedGround);
    mTrebleStaff.DrawBody(onClearedGround);
}

void BG_StaffPage::DrawPointer(BG_Object& object, float fraction)
{
    mBassStaff.DrawPointer(object, fraction);
    mTrebleStaff.DrawPointer(object, fraction);
}

void BG_StaffPage::DrawClef(u32 left, u32 switched)
{
    if (left != 0)
        mBassStaff.DrawClef(switched);
    else
        mTrebleStaff.DrawClef(switched);
}

void BG_StaffPage::DrawKeySignature(u32 left, u32 switched, u32 count, u32 isFlat)
{
    if (left != 0)
        mBassStaff.DrawKeySignature(count, isFlat, switched);
    else
        mTrebleStaff.DrawKeySignature(count, isFlat, switched);
}

void BG_StaffPage::DrawTactBitNumber(u32 bitsPerTact, u32 bitDuration, u32 count, u32 isFlat)
{
    mBassStaff.DrawTactBitNumber(bitsPerTact, bitDuration, count, isFlat);
    mTrebleStaff.DrawTactBitNumber(bitsPerTact, bitDuration, count, isFlat);
}

void BG_StaffPage::DrawBracket()
{
    if (mBracket.mVisible) mBracket.Draw();
}

void BG_StaffPage::ShowMeasureNumber(int n)
{
    if (!mMeasureNumber.mVisible) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    mMeasureNumber = digits;
    mMeasureNumber.Draw();
}

void BG_StaffPage::PlaceStaff(BG_Staff& staff, float x, float y, float w, float h)
{
    staff.SetWidth(w);
    staff.SetHeight(h);
    staff.SetPosition(x, y);
}

void BG_StaffPage::GiveWholeRectangle(BG_Staff& staff)
{
    PlaceStaff(staff, mX, mY, mWidth, mHeight);
}

void BG_StaffPage::Layout()
{
    mBracket.mVisible = 0;
    mMeasureNumber.mVisible = 0;
    if (mMode == 1) {
        GiveWholeRectangle(mBassStaff);
    } else if (mMode == 2) {
        GiveWholeRectangle(mTrebleStaff);
    } else {
        const double bassTotal = double(mBassStaff.mLineCount) + mBassStaff.mMarginBelow +
                                 mBassStaff.mMarginAbove;
        const double trebleTotal = double(mTrebleStaff.mLineCount) + mTrebleStaff.mMarginBelow +
                                   mTrebleStaff.mMarginAbove;
        const float ratio = float(bassTotal / (bassTotal + trebleTotal));
        if (mVertical) {
            PlaceStaff(mBassStaff, mX, mY, ratio * mWidth, mHeight);
            PlaceStaff(mTrebleStaff, mX + mBassStaff.mWidth, mY, (1.0f - ratio) * mWidth, mHeight);
        } else {
            PlaceStaff(mBassStaff, mX, mY, mWidth, ratio * mHeight);
            PlaceStaff(mTrebleStaff, mX, mY + mBassStaff.mHeight, mWidth, (1.0f - ratio) * mHeight);
        }

        BG_Object top;
        BG_Object bottom;
        if (mTrebleStaff.PlaceObject(top, 45, 0.0f)) {
            const float w = mMeasureNumber.mWidth;
            const float h = mMeasureNumber.mHeight;
            if (mVertical)
                mMeasureNumber.SetPosition(top.mX + 2.0f * w, top.mY);
            else
                mMeasureNumber.SetPosition(top.mX - 0.5f * w, top.mY + h);
            mMeasureNumber.mVisible = 1;

            if (mBassStaff.PlaceObject(bottom, 25, 0.0f)) {
                if (mVertical) {
                    const float width = top.mX - bottom.mX;
                    const float height = width / 15.0f;
                    mBracket.SetSize(width, height);
                    mBracket.SetPosition(bottom.mX + 0.5f * width, bottom.mY + height);
                } else {
                    const float height = top.mY - bottom.mY;
                    const float width = height / 15.0f;
                    mBracket.SetSize(width, height);
                    mBracket.SetPosition(bottom.mX - width, bottom.mY + 0.5f * height);
                }
                mBracket.mVisible = 1;
            }
        }
    }
    mMeasureNumber.SetCharSize(LineDistance());
}

void BG_StaffPage::SetupClipPlanes()
{
    const GLdouble planes[4][4] = {
        {0.0, 1.0, 0.0, -double(mY)},
        {0.0, -1.0, 0.0, double(mY) + double(mHeight)},
        {1.0, 0.0, 0.0, -double(mX)},
        {-1.0, 0.0, 0.0, double(mX) + double(mWidth)},
    };
    std::copy(&planes[0][0], &planes[0][0] + 16, &mClipPlanes[0][0]);
}

void BG_StaffPage::EnableClip()
{
    const int first = mVertical ? 0 : 2;
    for (int i = first; i < first + 2; ++i) {
        glClipPlane(GL_CLIP_PLANE0 + i, mClipPlanes[i]);
        glEnable(GL_CLIP_PLANE0 + i);
    }
}

void BG_StaffPage::DisableClip()
{
    for (int i = 0; i < 4; ++i) {
        glClipPlane(GL_CLIP_PLANE0 + i, mClipPlanes[i]);
        glDisable(GL_CLIP_PLANE0 + i);
    }
}
