// Where everything of the piano game's screen stands and how the song moves
// across the staff page: the layout for the window's size and the level, the
// pointer and the speed of the notes, the score's state lengths that follow
// from them, and each object's place along the staff.
#include <algorithm>
#include <cmath>

#include "base/Error.h"
#include "game/ZuveDiradGame.h"
#include "score/OctaveObject.h"

namespace {

constexpr float kPageWidth = 0.92f;
constexpr float kPageLeft = 0.5f - kPageWidth - 0.01f;
constexpr float kPageMiddle = -0.0075f;

// State lengths in whole milliseconds, never 0: a very short window would
// otherwise give a length the state table refuses.
u32 StateLength(double ms)
{
    if (!(ms >= 1.0)) {
        return 1;
    }
    return ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<u32>(std::floor(ms));
}

}  // namespace

void BG_ZuveDiradGame::ResizeObjects(u32 width, u32 height)
{
    width = std::max<u32>(width, 1);
    height = std::max<u32>(height, 1);
    const float r = static_cast<float>(height) / static_cast<float>(width);
    const float top = 0.5f * r;

    mLibraryImage.SetSize(1.0f, r);
    mLibraryImage.SetPosition(-0.5f * mLibraryImage.mWidth, 0.5f * mLibraryImage.mHeight);

    mTitleLabel.SetFullSize(0.025f);
    mTitleLabel.SetPosition(0.0f, top - mTitleLabel.CapitalHeight() + 0.5f * mTitleLabel.mHeight);
    mAuthorLabel.SetFullSize(0.02f);
    mAuthorLabel.mAlign = 2;
    mAuthorLabel.SetPosition(0.5f - mAuthorLabel.mWidth,
                             top - 0.025f - mAuthorLabel.CapitalHeight() + 0.5f * mAuthorLabel.mHeight);

    const float pageHeight = std::max(r - 0.075f, 0.001f);
    mPageWidth = kPageWidth;
    if (mSecondPage == 0) {
        mPageHeight = pageHeight;
        mStaffPage.SetSize(kPageWidth, pageHeight);
        mStaffPage.SetPosition(kPageLeft, kPageMiddle - 0.5f * pageHeight);
        mStaffPage.SetupClipPlanes();
    } else {
        mPageHeight = 0.5f * pageHeight;
        mStaffPage.SetSize(kPageWidth, mPageHeight);
        mStaffPage.SetPosition(kPageLeft, kPageMiddle);
        mStaffPage2.SetSize(kPageWidth, mPageHeight);
        mStaffPage2.SetPosition(kPageLeft, kPageMiddle - mPageHeight);
        mStaffPage.SetupClipPlanes();
        mStaffPage2.SetupClipPlanes();
    }
    mCurrentPage = &mStaffPage;
    BG_StaffPage& page = mStaffPage;
    const float ld = page.LineDistance();
    mBarLine.SetSize(0.3f * ld, 0.3f * ld);

    // The keyboard model covers the lines of the page, within the piano's.
    mKeyboard.SetSize(kPageWidth, top - 0.5f * pageHeight);
    mKeyboard.SetPosition(page.mX, page.mY);
    const u32 firstLine = std::min<u32>(page.FirstLine(), 74);
    const u32 lineCount = std::clamp<u32>(page.TotalLineCount(), 1, 75 - firstLine);
    mKeyboard.SetLines(lineCount, firstLine);

    // The result column fills the strip from the view's left edge to the
    // page, beside the page (or both pages), with square pictures.
    const BG_StaffPage& lowest = mSecondPage != 0 ? mStaffPage2 : mStaffPage;
    mResultColumn.SetVertical(1);
    mResultColumn.SetPosition(-0.5f, lowest.mY);
    mResultColumn.SetSize(page.mX + 0.5f, mSecondPage != 0 ? 2.0f * mPageHeight : mPageHeight);
    const float side = std::min(0.999f * mResultColumn.mHeight / static_cast<float>(mResultColumn.mMaxShowResult), 0.1f);
    if (mResultColumn.mWidth < side) {
        mResultColumn.mIcon.SetSize(mResultColumn.mWidth, side);
    } else {
        mResultColumn.SetWidth(side);
        mResultColumn.mIcon.SetSize(side, side);
    }
    PlaceCounters(top);
    mWaitWatch.SetSize(0.105f, 0.03f);
    mWaitWatch.SetPosition(0.5f - mWaitWatch.mWidth, -top);
    mHelpLabel.mAlign = 2;
    mHelpLabel.SetPosition(0.5f - 1.25f * mWaitWatch.mWidth, 0.7f * mHelpLabel.mHeight - top);
    PlaceSpeedLabel();

    BG_NotePicture& picture = *mCurrentNotePicture;
    picture.SetSize(2.0f * ld, 2.0f * ld);
    mClefShadows.Size(ld, page.IsVertical());
    mPausePicture.SetSize(2.0f * ld, 2.0f * ld);
    mTriolPicture.SetHeight(3.0f * ld);
    mOctavePicture.SetHeight(2.5f * ld);
    mLimitIcon.SetSize(1.4f * ld, 1.4f * ld);
    mSpider.SetSize(2.4f * ld, 2.4f * ld);
    mButterfly.SetSize(2.4f * ld, 1.7f * ld);
    mUps.SetSize(2.7f * ld, 2.7f * ld);
    mBlustIcon.SetSize(2.3f * picture.mWidth, 2.3f * picture.mHeight);
    mExplosion.SetSize(2.0f * picture.mWidth, 2.0f * picture.mHeight);
    mAura.SetSize(2.3f * picture.mWidth, 2.3f * picture.mHeight);

    const BG_StaffObjectArray& score = mStaffObjectArray;
    const float header = static_cast<float>(score.mKeyAlterations + 1) * page.SignLength(score.mFlats) +
                         page.NumberLength() + page.ClefLength();
    float scale = 0.0f;
    if (mStepMode == 0) {
        mHeaderFraction = 0.0f;
        if (score.mMinNoteLength == 0.0f) {
            throw BG_Error("BG_ZuveDiradGame::ResizeObjects:\nMin note duration is 0");
        }
        scale = 4.0f / score.mMinNoteLength;
        const float beat = std::max(static_cast<float>(score.mBitDuration) * ld * scale, header);
        const float w = page.IsVertical() ? picture.mHeight : picture.mWidth;
        const float d = page.Length() - header - w;
        const float pointer = d > 0.0f ? std::min((beat - 0.5f * w) / d, 0.4f) : 0.4f;
        for (BG_StaffPage* each : {&mStaffPage, &mStaffPage2}) {
            each->mDurationScale = scale;
            each->mPointerFraction = pointer;
        }
    } else {
        const float a = page.IsVertical() ? page.mHeight - picture.mHeight : page.mWidth - picture.mWidth;
        mHeaderFraction = a > 0.0f ? header / a : 1.0f;
        const u64 shown = static_cast<u64>(score.mShowTactNumber) * score.mTaktBitNumber * score.mBitDuration;
        if (shown == 0) {
            throw BG_Error("BG_ZuveDiradGame::ResizeObjects:/n mStaffObjectArray.ShowDuration() == 0");
        }
        if (ld == 0.0f) {
            throw BG_Error("BG_ZuveDiradGame::ResizeObjects:/n Staff().LineDistance()==0");
        }
        scale = (1.0f - mHeaderFraction) * a / (ld * static_cast<float>(shown) * 0.5f);
        mStaffPage.mDurationScale = scale;
        mStaffPage2.mDurationScale = scale;
    }
    mCurrentPage = &mStaffPage;
    SetNotePictureSpeed();
    mOctavePicture.mSpeed = mCurrentNotePicture->mSpeed;
    SetScoreStateIntervals();
}

void BG_ZuveDiradGame::PlaceCounters(float top)
{
    // The result column's strip runs from the view's left edge to the page.
    const float columnX = mResultColumn.mX;
    mRightLabel.mAlign = 0;
    mRightLabel.SetCapitalSize(0.027f);
    mRightLabel.SetPosition(columnX, -top + 0.5f * mRightLabel.mHeight);
    mOfLabel.mAlign = 0;
    mOfLabel.SetCapitalSize(0.015f);
    mOfLabel.SetPosition(mRightLabel.mX + 4.5f * mRightLabel.mWidth, -top + 0.5f * mOfLabel.mHeight);
    mTotalLabel.mAlign = 0;
    mTotalLabel.SetCapitalSize(0.027f);
    mTotalLabel.SetPosition(mOfLabel.mX + 3.0f * mOfLabel.mWidth, -top + 0.5f * mTotalLabel.mHeight);
}

void BG_ZuveDiradGame::SetNotePictureSpeed()
{
    const float speed = mStaffPage.LineDistance() * mStaffPage.mDurationScale /
                        static_cast<float>(std::max<u32>(mStaffObjectArray.mTimeCompression, 1));
    if (mCurrentNotePicture != nullptr) {
        mCurrentNotePicture->mSpeed = speed;
    }
    mTriolPicture.mSpeed = speed;
}

void BG_ZuveDiradGame::SetScoreStateIntervals()
{
    BG_StaffObjectArray& score = mStaffObjectArray;
    if (mStepMode == 0) {
        const BG_StaffPage& page = mStaffPage;
        const double w = page.IsVertical() ? mCurrentNotePicture->mHeight : mCurrentNotePicture->mWidth;
        const double p = page.mPointerFraction;
        const double s = static_cast<double>(page.LineDistance()) * page.mDurationScale;
        const double k = score.mTimeCompression;
        const double travel = s > 0.0 ? (page.Length() - w) * k / s : 0.0;
        score.SetStateInterval(kStateApproaching, 200);
        score.SetStateInterval(kStateClose, StateLength(travel * (1.0 - p)));
        score.SetStateInterval(kStateDue, 1);
        score.SetStateInterval(kStateJustPassed, StateLength(travel * p));
    } else {
        const u32 span = std::max<u32>(score.mPageSpan, 1);
        score.SetStateInterval(kStateApproaching, span);
        score.SetStateInterval(kStateClose, span);
        score.SetStateInterval(kStateDue, 1);
        score.SetStateInterval(kStateJustPassed, span > 0x7FFFFFFFu ? 0xFFFFFFFFu : 2 * span);
    }
    score.Update();
}

float BG_ZuveDiradGame::ApproachPosition(const BG_StaffObject& object)
{
    const double p = mStaffPage.mPointerFraction;
    const double i4 = mStaffObjectArray.StateInterval(kStateJustPassed);
    const double pos = object.mPosition;
    const double life = object.mLife;
    const auto slide = [p, i4](double gone) { return static_cast<float>(std::max(p * (1.0 - gone / i4), 0.0)); };
    switch (object.mState) {
    case kStateApproaching:
        return 1.0f;
    case kStateClose:
        return static_cast<float>(1.0 - (1.0 - p) * pos);
    case kStateDue:
        if (object.mType == kStaffNoteType) {
            const double hold = static_cast<const BG_StaffNote&>(object).mHoldPosition;
            if (pos <= hold || i4 == 0.0) {
                return static_cast<float>(p);
            }
            return slide(std::floor((pos - hold) * life));
        }
        if (object.mType == kOctaveType) {
            const double e = std::floor(life * pos);
            return e > i4 || i4 == 0.0 ? 0.0f : static_cast<float>(p * (1.0 - e / i4));
        }
        return i4 == 0.0 ? static_cast<float>(p) : slide(std::floor(life * pos));
    case kStateJustPassed:
        if (i4 == 0.0 || object.mType == kOctaveType) {
            return -1.0f;
        }
        if (object.mType == kStaffNoteType) {
            const double hold = static_cast<const BG_StaffNote&>(object).mHoldPosition;
            return static_cast<float>(std::max(p * (1.0 - std::floor((1.0 - hold) * life) / i4 - pos), 0.0));
        }
        return static_cast<float>(std::max(p * (1.0 - life / i4 - pos), 0.0));
    default:
        return -1.0f;
    }
}

float BG_ZuveDiradGame::PagePosition(const BG_StaffObject& object)
{
    const BG_StaffObjectArray& score = mStaffObjectArray;
    const u64 t = object.mTime;
    const u64 start = score.mPageStart;
    const u64 span = std::max<u32>(score.mPageSpan, 1);
    if (t < start || t >= start + span) {
        return -1.0f;
    }
    float q = static_cast<float>(static_cast<double>(t - start) / static_cast<double>(span));
    if (mSecondPage != 0) {
        if (q < 0.5f) {
            mCurrentPage = &mStaffPage;
        } else {
            mCurrentPage = &mStaffPage2;
            q -= 0.5f;
        }
        q *= 2.0f;
    }
    return q + (1.0f - q) * mHeaderFraction;
}

void BG_ZuveDiradGame::SetCurrentStaff()
{
    if (mSecondPage == 0) {
        mCurrentPage = &mStaffPage;
        return;
    }
    if (mStepMode == 0) {
        throw BG_Error("BG_ZuveDiradGame::SetCurrentStaff:\nSecond staff for moving notes is not supported");
    }
    mCurrentPage = CurrentMainStaff() != 0 ? &mStaffPage : &mStaffPage2;
}

u32 BG_ZuveDiradGame::CurrentMainStaff()
{
    if (mSecondPage == 0) {
        return 1;
    }
    if (mStepMode == 0) {
        throw BG_Error("BG_ZuveDiradGame::CurrentMainStaff:\nSecond staff for moving notes is not supported");
    }
    const BG_StaffObjectArray& score = mStaffObjectArray;
    return score.mTime - score.mPageStart < score.mPageSpan / 2 ? 1 : 0;
}

void BG_ZuveDiradGame::SetUpPageRanges(BG_StaffPage& page, float grey)
{
    const BG_StaffObjectArray& score = mStaffObjectArray;
    const u32 vertical = mStaffPage.IsVertical();
    const u32 lowLeft = vertical ? score.mLowLeft : score.mLowLeftShifted;
    const u32 highLeft = vertical ? score.mHighLeft : score.mHighLeftShifted;
    const u32 lowRight = vertical ? score.mLowRight : score.mLowRightShifted;
    const u32 highRight = vertical ? score.mHighRight : score.mHighRightShifted;
    if (highLeft < lowLeft) {
        throw BG_Error("BG_ZuveDiradGame::InitObjects: max_left_line < min_left_line");
    }
    if (highRight < lowRight) {
        throw BG_Error("BG_ZuveDiradGame::InitObjects: max_right_line < min_right_line");
    }
    page.SetBassRange(highLeft - lowLeft + 1, lowLeft);
    page.SetTrebleRange(highRight - lowRight + 1, lowRight);
    if (score.mCloseStaffs == 1) {
        page.SetBassMargins(1, 0);
        page.SetTrebleMargins(0, 1);
    } else {
        page.SetBassMargins(1, 1);
        page.SetTrebleMargins(1, 1);
    }
    page.SetSpaceColor(1.0f, 1.0f, 1.0f);
    page.SetBassOuterLineColor(0.97f, 0.97f, 0.97f);
    page.SetTrebleOuterLineColor(0.97f, 0.97f, 0.97f);
    if (mColouredStaff == 1) {
        page.SetBassLineColor(0.5f, 0.4f, 0.0f);
        page.SetTrebleLineColor(0.0f, 0.7f, 0.0f);
    } else {
        page.SetBassLineColor(grey, grey, grey);
        page.SetTrebleLineColor(grey, grey, grey);
    }
}

void BG_ZuveDiradGame::InitObjects()
{
    mKeyboard.ResetKeys();
    mMusicBox.Reset();
    gIgnoreOctaveMarks = mStaffPage.IsVertical() != 0 ? 1 : 0;
    SetUpPageRanges(mStaffPage, 0.3f);
    BG_OctaveObject::SetOctaveLines(mStaffPage.mBassStaff.mFirstLine, mStaffPage.mBassStaff.LastLine(),
                                    mStaffPage.mTrebleStaff.mFirstLine, mStaffPage.mTrebleStaff.LastLine());
    if (mSecondPage != 0) {
        SetUpPageRanges(mStaffPage2, 0.2f);
    }
    const u32 simple = mStepMode == 0 ? 1 : 0;
    mCurrentNotePicture->mSimpleView = simple;
    mOctavePicture.mSimpleView = simple;
    const u32 vertical = mStaffPage.IsVertical();
    mCurrentNotePicture->SetVertical(vertical);
    mTriolPicture.SetVertical(vertical);
    mOctavePicture.SetVertical(vertical);
    mPausePicture.SetVertical(vertical);
}
