#include "play/ResultColumn.h"

#include <new>

#include "base/Error.h"

BG_ResultColumn::BG_ResultColumn()
{
    mLabel.SetColor(0.0f, 0.0f, 0.0f);
}

u32 BG_ResultColumn::ValueOfType(i32 type)
{
    switch (type) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

i32 BG_ResultColumn::BitmapOfType(i32 type)
{
    switch (type) {
    case 2:
        return 0;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return -1;
    }
}

void BG_ResultColumn::DrawResultHook(const BG_ResultColumnElement&) {}

void BG_ResultColumn::SetWidth(float w)
{
    BG_Object::SetWidth(w);
    SizeIcon();
}

void BG_ResultColumn::SetHeight(float h)
{
    BG_Object::SetHeight(h);
    SizeIcon();
}

void BG_ResultColumn::SizeIcon()
{
    const float share = static_cast<float>(mMaxShowResult);
    if (mVertical) {
        mIcon.SetSize(mWidth, mHeight / share);
    } else {
        mIcon.SetSize(mWidth / share, mHeight);
    }
}

void BG_ResultColumn::SetMaxShowResult(u32 n)
{
    if (n == 0) {
        throw BG_Error("BG_ResultColumn::SetMaxShowResult: max show result must not be 0");
    }
    mMaxShowResult = n;
    mStep = n == 1 ? 1.0f : 1.0f / static_cast<float>(n - 1);
}

u32 BG_ResultColumn::RunInterval(u32 dt)
{
    if (mStop) {
        return 0;
    }
    mFadeProcess.RunInterval(dt);
    return BG_TimeRunObject::RunInterval(dt);
}

u32 BG_ResultColumn::Update()
{
    if (mResults.empty()) {
        SetStop(1);
        return 0;
    }
    return 1;
}

u32 BG_ResultColumn::AddResult(i32 type, const std::string& text)
{
    const i32 bitmap = BitmapOfType(type);
    if (bitmap == -1) {
        return 0;
    }
    if (bitmap < 0 || static_cast<u32>(bitmap) >= mCount) {
        throw BG_Error("BG_ResultColumn::AddResult: bitmap is out of range");
    }
    const u32 number = mResults.empty() ? 0 : mResults.back().mNumber + 1;
    try {
        mResults.push_back({type, number, text});
    } catch (const std::bad_alloc&) {
        throw BG_Error("BG_ResultColumn::AddResult: Error add element");
    }
    mTotal += ValueOfType(type);
    SetStop(0);
    mFadeProcess.Start();
    return 1;
}

void BG_ResultColumn::Reset()
{
    mResults.clear();
    mTotal = 0;
}

void BG_ResultColumn::Draw()
{
    if (mResults.empty()) {
        return;
    }
    mIcon.SetAlpha(1.0f);
    const float iw = mIcon.mWidth;
    const float ih = mIcon.mHeight;
    const float spanY = mHeight > ih ? mHeight - ih : 0.0f;
    const float spanX = mWidth > iw ? mWidth - iw : 0.0f;
    // A column of one shows every result at its one place, the newest on
    // top; a longer column stops at the first result that has no place left.
    // The count decides, not the computed height, so that rounding can
    // neither hide the last place nor add one.
    const bool onePlace = mMaxShowResult == 1;
    const BG_ResultColumnElement& newest = mResults.back();
    for (const BG_ResultColumnElement& element : mResults) {
        if (!onePlace && element.mNumber >= mMaxShowResult) {
            break;
        }
        const float along = static_cast<float>(element.mNumber) * mStep;
        if (mVertical) {
            DrawResult(element, mX + 0.5f * mWidth, mY + 0.5f * ih + along * spanY, &element == &newest);
        } else {
            DrawResult(element, mX + 0.5f * iw + along * spanX, mY + 0.5f * ih, &element == &newest);
        }
    }
}

void BG_ResultColumn::DrawResult(const BG_ResultColumnElement& element, float x, float y, bool newest)
{
    mIcon.SetPosition(x, y);
    const i32 index = BitmapOfType(element.mType);
    if (index == -1) {
        throw BG_Error("BG_ResultColumn::Draw: type has no bitmap");
    }
    if (index < 0 || static_cast<u32>(index) >= mCount) {
        throw BG_Error("BG_ResultColumn::Draw: bitmap is out of range");
    }
    mIcon.SetBitmap(Bitmap(static_cast<u32>(index)));
    if (newest) {
        mIcon.SetAlpha(mFadeProcess.Progress());
    }
    mIcon.Draw();
    if (!element.mText.empty()) {
        mLabel.SetPosition(x, y);
        mLabel.SetCapitalHeight(0.4f * mIcon.mHeight);
        mLabel.SetWidth(mLabel.mHeight);
        mLabel.Draw(element.mText.c_str());
    }
    DrawResultHook(element);
}
