#include "render/Staff.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "base/Error.h"
#include "render/DrawRecord.h"
#include "render/SharedBitmaps.h"

namespace {

// Heights of the pictures of the size table, in line distances.
constexpr float kClefWidth = 4.0f;
constexpr float kBassClefHeight = 6.0f;
constexpr float kTrebleClefHeight = 12.0f;
constexpr float kSignWidth = 2.0f;
constexpr float kSignHeight = 4.0f;
constexpr float kNumberWidth = 2.0f;
constexpr float kNumberHeight = 2.5f;

// One counter-clockwise quadrilateral between two corners, inside the
// shape's GL_QUADS.
void Quad(BG_RecordedShape& shape, float x0, float y0, float x1, float y1)
{
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    shape.Vertex(x0, y0);
    shape.Vertex(x1, y0);
    shape.Vertex(x1, y1);
    shape.Vertex(x0, y1);
}

void SetPictureSize(BG_Object& picture, float w, float h, u32 vertical)
{
    if (vertical)
        picture.SetSize(h, w);
    else
        picture.SetSize(w, h);
}

}  // namespace

BG_Staff::BG_Staff()
{
    mBassClef.SetColor(0.0f, 0.0f, 0.0f, 0.5f);
    mTrebleClef.SetColor(0.0f, 0.0f, 0.0f, 0.5f);
    mPointer.SetColor(1.0f, 1.0f, 0.0f);
    mSharp.SetColor(0.3f, 0.3f, 0.3f);
    mFlat.SetColor(0.3f, 0.3f, 0.3f);
    mUpperNumber.SetColor(0.2f, 0.2f, 0.2f);
    mLowerNumber.SetColor(0.2f, 0.2f, 0.2f);
    mSegments.push_back(BG_StaffGradient{});
}

void BG_Staff::SetSize(float w, float h)
{
    BG_Object::SetWidth(w);
    BG_Object::SetHeight(h);
    Layout();
}

void BG_Staff::SetWidth(float w)
{
    BG_Object::SetWidth(w);
    Layout();
}

void BG_Staff::SetHeight(float h)
{
    BG_Object::SetHeight(h);
    Layout();
}

u32 BG_Staff::IsCLine(const BG_StaffLine&) const
{
    return 0;
}

void BG_Staff::DrawClef(u32)
{
}

void BG_Staff::SetRange(u32 count, u32 first)
{
    if (count == 0) count = 1;
    // A range from a song can be anything; keep it drawable and keep its last
    // line representable.
    count = std::min(count, kMaxLineCount);
    first = std::min<u32>(first, 0xFFFFFFFFu - (count - 1));
    mLineCount = count;
    mFirstLine = first;
    Layout();
}

void BG_Staff::SetMargins(u32 below, u32 above)
{
    mMarginBelow = below;
    mMarginAbove = above;
    Layout();
}

void BG_Staff::SetVertical(u32 flag)
{
    mVertical = flag;
    const int turns = flag ? 1 : 0;
    mBassClef.mQuarterTurns = turns;
    mTrebleClef.mQuarterTurns = turns;
    mSharp.mQuarterTurns = turns;
    mFlat.mQuarterTurns = turns;
    mPointer.mQuarterTurns = flag ? 0 : 1;
    Layout();
}

void BG_Staff::SetLineColor(float r, float g, float b)
{
    mLineColor[0] = r;
    mLineColor[1] = g;
    mLineColor[2] = b;
}

void BG_Staff::SetSpaceColor(float r, float g, float b)
{
    mSpaceColor[0] = r;
    mSpaceColor[1] = g;
    mSpaceColor[2] = b;
}

void BG_Staff::SetOuterLineColor(float r, float g, float b)
{
    mOuterLineColor[0] = r;
    mOuterLineColor[1] = g;
    mOuterLineColor[2] = b;
}

void BG_Staff::LoadPictures()
{
    mPointer.LoadMaskImage("Data/pointer_mask.bmp", "Data/pointer_image.bmp");
    mBassClef.SetBitmap(gSharedBitmaps.mBassClef);
    mTrebleClef.SetBitmap(gSharedBitmaps.mTrebleClef);
    mSharp.SetBitmap(gSharedBitmaps.mSharp);
    mFlat.SetBitmap(gSharedBitmaps.mFlat);
}

void BG_Staff::Layout()
{
    const double lines = double(mLineCount) + double(mMarginBelow) + double(mMarginAbove);
    const float d = float(double(Extent()) / lines);
    mLineDistance = d;
    SetPictureSize(mBassClef, kClefWidth * d, kBassClefHeight * d, mVertical);
    SetPictureSize(mTrebleClef, kClefWidth * d, kTrebleClefHeight * d, mVertical);
    SetPictureSize(mFlat, kSignWidth * d, kSignHeight * d, mVertical);
    SetPictureSize(mSharp, kSignWidth * d, kSignHeight * d, mVertical);
    SetPictureSize(mUpperNumber, kNumberWidth * d, kNumberHeight * d, mVertical);
    SetPictureSize(mLowerNumber, kNumberWidth * d, kNumberHeight * d, mVertical);
}

float BG_Staff::Thickness(const BG_StaffLine& line) const
{
    const float r = mLineRatio;
    const float d = mLineDistance;
    if (u32(line) % 2 == 1) return 2.0f * r * d / (r + 1.0f);
    return 2.0f * d / (r + 1.0f);
}

float BG_Staff::Position(float levelFromFirst) const
{
    return (levelFromFirst + 0.5f + float(mMarginBelow)) * mLineDistance;
}

float BG_Staff::Centre(const BG_StaffLine& line) const
{
    return Position(float(double(u32(line)) - double(mFirstLine)));
}

float BG_Staff::Start(const BG_StaffLine& line) const
{
    return std::clamp(Centre(line) - 0.5f * Thickness(line), 0.0f, Extent());
}

float BG_Staff::End(const BG_StaffLine& line) const
{
    return std::clamp(Centre(line) + 0.5f * Thickness(line), 0.0f, Extent());
}

u32 BG_Staff::IsOutside(const BG_StaffLine& line) const
{
    const u64 l = u32(line);
    return l < mFirstLine || l >= u64(mFirstLine) + mLineCount;
}

u32 BG_Staff::IsOutside(const BG_StaffLine& line, float fraction) const
{
    // Written so that a fraction that is not a number counts as outside.
    return IsOutside(line) || !(fraction >= 0.0f && fraction <= 1.0f);
}

float BG_Staff::ClefLength() const
{
    return mVertical ? mBassClef.mHeight : mBassClef.mWidth;
}

float BG_Staff::SignLength(u32 isFlat) const
{
    const BG_IconTexture& sign = isFlat ? mFlat : mSharp;
    return mVertical ? sign.mHeight : sign.mWidth;
}

float BG_Staff::NumberLength() const
{
    return mVertical ? mUpperNumber.mHeight : mUpperNumber.mWidth;
}

u32 BG_Staff::PlaceAt(BG_Object& object, float across, float fraction) const
{
    if (mVertical) {
        const float h = object.mHeight;
        if (h > mHeight) return 0;
        object.SetPosition(mX + across, mY + mHeight - 0.5f * h - (mHeight - h) * fraction);
    } else {
        const float w = object.mWidth;
        if (w > mWidth) return 0;
        object.SetPosition(mX + (mWidth - w) * fraction + 0.5f * w, mY + across);
    }
    return 1;
}

u32 BG_Staff::PlaceObject(BG_Object& object, const BG_StaffLine& line, float fraction) const
{
    if (IsOutside(line, fraction)) return 0;
    return PlaceAt(object, Centre(line), fraction);
}

u32 BG_Staff::PlaceObjectBeside(BG_Object& object, const BG_StaffLine& line, float fraction,
                                u32 shift, u32 side) const
{
    if (!PlaceObject(object, line, fraction)) return 0;
    if (!shift) return 1;
    if (mVertical) {
        const float h = object.mHeight;
        float y = object.mY + (side ? -0.9f * h : 0.9f * h);
        y = std::clamp(y, mY + 0.5f * h, mY + mHeight - 0.5f * h);
        object.SetPosition(object.mX, y);
    } else {
        const float w = object.mWidth;
        float x = object.mX + (side ? 0.9f * w : -0.9f * w);
        x = std::clamp(x, mX + 0.5f * w, mX + mWidth - 0.5f * w);
        object.SetPosition(x, object.mY);
    }
    return 1;
}

u32 BG_Staff::PlaceObjectAtLevel(BG_Object& object, float level, float fraction) const
{
    const double fromFirst = double(level) - double(mFirstLine);
    if (!(fromFirst >= 0.0 && fromFirst <= double(mLineCount))) return 0;
    if (!(fraction >= 0.0f && fraction <= 1.0f)) return 0;
    return PlaceAt(object, Position(float(fromFirst)), fraction);
}

void BG_Staff::DrawBody(bool onClearedGround)
{
    if (!mVisible) return;
    bool drawSpaces = true;
    if (onClearedGround) {
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        drawSpaces = !std::equal(std::begin(mSpaceColor), std::end(mSpaceColor), clear);
    }
    TranslateView();
    const u64 end = u64(mFirstLine) + mLineCount;
    const float extent = Extent();
    BG_RecordedShape shape;
    shape.Begin(GL_QUADS);
    for (const BG_StaffGradient& segment : mSegments) {
        float a;
        float b;
        if (mVertical) {
            a = (1.0f - segment.mFrom) * mHeight;
            b = (1.0f - segment.mTo) * mHeight;
        } else {
            a = mWidth * segment.mFrom;
            b = mWidth * segment.mTo;
        }
        // Across runs in y on a horizontal staff, in x on a vertical one.
        auto band = [&](float from, float to) {
            if (mVertical)
                Quad(shape, from, b, to, a);
            else
                Quad(shape, a, from, b, to);
        };
        if (drawSpaces) {
            shape.Color(mSpaceColor);
            band(0.0f, Start(mFirstLine));
            float top = Start(mFirstLine);
            for (u64 line = mFirstLine; line < end; ++line) {
                if (line % 2 != 0) continue;
                band(Start(u32(line)), End(u32(line)));
                top = End(u32(line));
            }
            band(top, extent);
        }
        for (u64 line = mFirstLine; line < end; ++line) {
            if (line % 2 == 0) continue;
            shape.Color(IsInStaff(u32(line)) ? mLineColor : mOuterLineColor);
            band(Start(u32(line)), End(u32(line)));
        }
    }
    shape.End();
    glColor3f(1.0f, 1.0f, 1.0f);
    RestoreView();
}

u32 BG_Staff::KeyLine(const u32 (&lines)[2][7], u32 index, u32 switched, const char* tooMany)
{
    if (index >= 7) throw BG_Error(tooMany);
    return lines[switched ? 1 : 0][index];
}

void BG_Staff::DrawClefPicture(BG_IconTexture& clef, u32 line)
{
    if (!mVisible) return;
    if (PlaceObject(clef, line, 0.0f)) clef.Draw();
}

void BG_Staff::DrawKeySignature(u32 count, u32 isFlat, u32 switched)
{
    if (!mVisible) return;
    BG_IconTexture& sign = isFlat ? mFlat : mSharp;
    for (u32 i = 0; i < count; ++i) {
        const u32 line = isFlat ? KeyFlatLine(i, switched) : KeySharpLine(i, switched);
        if (!PlaceObject(sign, line, 0.0f)) continue;
        float x = sign.mX;
        float y = sign.mY;
        if (mVertical) {
            y -= ClefLength() + float(i) * sign.mHeight;
            // The flat's bowl lies below the picture's centre.
            if (isFlat) x += mLineDistance;
        } else {
            x += ClefLength() + float(i) * sign.mWidth;
            if (isFlat) y += mLineDistance;
        }
        sign.SetPosition(x, y);
        sign.Draw();
    }
}

void BG_Staff::SetNumber(BG_StringImage& text, u32 value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", value);
    text = digits;
}

void BG_Staff::DrawTactBitNumber(u32 bitsPerTact, u32 bitDuration, u32 count, u32 isFlat)
{
    if (!mVisible || mVertical) return;
    if (!PlaceObject(mUpperNumber, UpperNumberLine(), 0.0f)) return;
    if (!PlaceObject(mLowerNumber, LowerNumberLine(), 0.0f)) return;
    if (bitDuration == 0) throw BG_Error("BG_Staff::DrawTactBitNumber:/n Zero bit duration");
    SetNumber(mUpperNumber, bitsPerTact);
    SetNumber(mLowerNumber, 64 / bitDuration);
    const float shift = ClefLength() + float(count) * SignLength(isFlat);
    mUpperNumber.SetPosition(mUpperNumber.mX + shift, mUpperNumber.mY);
    mLowerNumber.SetPosition(mLowerNumber.mX + shift, mLowerNumber.mY);
    mUpperNumber.Draw();
    mLowerNumber.Draw();
}

void BG_Staff::DrawLedgerLines(BG_Object& object, const BG_StaffLine& line, float fraction,
                               u32 shift, u32 side)
{
    if (!mVisible) return;
    const u32 above = IsAbove(line);
    if (!above && !IsBelow(line)) return;
    const float oldX = object.mX;
    const float oldY = object.mY;
    if (!PlaceObjectBeside(object, line, fraction, shift, side)) return;

    // The span along the staff, limited to the staff.
    float from;
    float to;
    if (mVertical) {
        const float half = mLedgerFactor * object.mHeight;
        from = std::max(object.mY - half, mY);
        to = std::min(object.mY + half, mY + mHeight);
    } else {
        const float half = mLedgerFactor * object.mWidth;
        from = std::max(object.mX - half, mX);
        to = std::min(object.mX + half, mX + mWidth);
    }
    glColor3fv(mLineColor);
    BG_RecordedShape shape;
    shape.Begin(GL_QUADS);
    u32 l = line;
    while (!IsInStaff(l) && !IsOutside(l)) {
        if (l % 2 == 1) {
            if (mVertical)
                Quad(shape, mX + Start(l), from, mX + End(l), to);
            else
                Quad(shape, from, mY + Start(l), to, mY + End(l));
        }
        if (above) {
            if (l == 0) break;
            --l;
        } else {
            if (l == 0xFFFFFFFFu) break;
            ++l;
        }
    }
    shape.End();
    glColor3f(1.0f, 1.0f, 1.0f);
    object.SetPosition(oldX, oldY);
}

void BG_Staff::DrawPointer(BG_Object& object, float fraction)
{
    if (!mVisible) return;
    const float oldX = object.mX;
    const float oldY = object.mY;
    if (!PlaceObject(object, mFirstLine, fraction)) return;
    if (mVertical) {
        mPointer.SetSize(mWidth, mPointerFactor * object.mHeight);
        mPointer.SetPosition(mX + 0.5f * mWidth, object.mY);
    } else {
        mPointer.SetSize(mPointerFactor * object.mWidth, mHeight);
        mPointer.SetPosition(object.mX, mY + 0.5f * mHeight);
    }
    object.SetPosition(oldX, oldY);
    mPointer.Draw();
}
