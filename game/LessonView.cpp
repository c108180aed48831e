#include "game/LessonView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Error.h"
#include "score/OctaveObject.h"

namespace {

constexpr float kPageWidth = BG_LessonView::kPageWidth;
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

BG_LessonView::BG_LessonView(BG_StaffObjectGame& stage, const BG_Lesson& lesson) : mStage(stage), mLesson(lesson)
{
    mTitleLabel.SetColor(0.2f, 0.2f, 0.2f);
    mAuthorLabel.SetColor(0.2f, 0.2f, 0.2f);
    mTitleLabel = "French Song Demo";
    mAuthorLabel = "French Folklore";
    mLimitIcon.SetColor(0.8f, 0.0f, 0.0f);
    mRightLabel.SetColor(0.0f, 0.7f, 0.0f);
    mTotalLabel.SetColor(0.7f, 0.0f, 0.0f);
    mOfLabel.SetColor(0.0f, 0.0f, 0.0f);
    mOfLabel = "OF";
    mRightLabel = "0";
    mTotalLabel = "0";
    mWaitWatch.SetColor(1.0f, 1.0f, 0.9f);
    mWaitWatch.mText.SetColor(0.0f, 0.4f, 0.6f);
    mBarLine.SetColor(0.3f, 0.3f, 0.3f);
    mSpeedLabel.SetColor(0.0f, 0.4f, 0.6f);
    mResultColumn.Reset();
    mResultColumn.SetMaxShowResult(15);
}

void BG_LessonView::LoadPictures()
{
    mTrueNotePicture.LoadPictures();
    mFlowerNotePicture.LoadPictures();
    mClefShadows.Attach();
    mPausePicture.LoadPictures();
    mTriolPicture.LoadPictures();
    mLimitIcon.LoadMaskImage("Data/limit_mask.bmp", "Data/limit_image.bmp");

    mUpsFrames.Load("ups", 5);
    mUpsFrames.SetTotalDuration(600);
    mUpsFrames.SetFrameDuration(3, 400);
    mSpiderFrames.Load("spider", 4);
    mSpiderFrames.SetTotalDuration(1000);
    mButterflyFrames.Load("butterfly", 4);
    mButterflyFrames.SetTotalDuration(1000);
    mUps.SetFrames(&mUpsFrames);
    mSpider.SetFrames(&mSpiderFrames);
    mButterfly.SetFrames(&mButterflyFrames);
    mBlust.LoadMaskImage("Data/blust_mask.bmp", "Data/blust_image.bmp");
    mBlustIcon.SetBitmap(&mBlust);
    for (BG_IconTextureCartoon* cartoon : {&mSpider, &mButterfly}) {
        cartoon->mCyclic = 1;
        cartoon->Start();
    }
    mBlustIcon.SetColor(1.0f, 1.0f, 0.0f);
    mExplosionFrames.Load("explosion", 3);
    mExplosionFrames.SetTotalDuration(500);
    mAuraFrames.Load("aura", 2);
    mAuraFrames.SetTotalDuration(200);
    mExplosion.SetFrames(&mExplosionFrames);
    mAura.SetFrames(&mAuraFrames);
    mExplosion.SetColor(0.3f, 1.0f, 0.3f);
    mAura.SetColor(1.0f, 1.0f, 0.0f);
    for (BG_IconTextureCartoon* cartoon : {&mExplosion, &mAura}) {
        cartoon->mCyclic = 1;
        cartoon->Start();
    }
    for (BG_StaffPage* page : {&mStage.mStaffPage, &mStaffPage2}) {
        page->LoadPictures();
        page->SetLedgerFactor(0.75f);
    }
    mResultColumn.Load("result", 2);
}

void BG_LessonView::Layout(u32 width, u32 height)
{
    width = std::max<u32>(width, 1);
    height = std::max<u32>(height, 1);
    const float r = static_cast<float>(height) / static_cast<float>(width);
    const float top = 0.5f * r;

    mTitleLabel.SetFullSize(0.025f);
    mTitleLabel.SetPosition(0.0f, top - mTitleLabel.CapitalHeight() + 0.5f * mTitleLabel.mHeight);
    mAuthorLabel.SetFullSize(0.02f);
    mAuthorLabel.mAlign = 2;
    mAuthorLabel.SetPosition(0.5f - mAuthorLabel.mWidth,
                             top - 0.025f - mAuthorLabel.CapitalHeight() + 0.5f * mAuthorLabel.mHeight);

    BG_StaffPage& page = mStage.mStaffPage;
    // The room under the pages is taken from their height.
    const float room = std::clamp(mBottomRoom, 0.0f, std::max(r - 0.2f, 0.0f));
    const float pageHeight = std::max(r - 0.075f - room, 0.001f);
    const float middle = kPageMiddle + 0.5f * room;
    mStage.mPageWidth = kPageWidth;
    if (mSecondPage == 0) {
        mStage.mPageHeight = pageHeight;
        page.SetSize(kPageWidth, pageHeight);
        page.SetPosition(kPageLeft, middle - 0.5f * pageHeight);
        page.SetupClipPlanes();
    } else {
        const float half = 0.5f * pageHeight;
        mStage.mPageHeight = half;
        page.SetSize(kPageWidth, half);
        page.SetPosition(kPageLeft, middle);
        mStaffPage2.SetSize(kPageWidth, half);
        mStaffPage2.SetPosition(kPageLeft, middle - half);
        page.SetupClipPlanes();
        mStaffPage2.SetupClipPlanes();
    }
    mStage.mCurrentPage = &page;
    const float ld = page.LineDistance();
    mBarLine.SetSize(0.3f * ld, 0.3f * ld);

    // The result column fills the strip from the view's left edge to the
    // page, beside the page (or both pages), with square pictures.
    const BG_StaffPage& lowest = mSecondPage != 0 ? mStaffPage2 : page;
    mResultColumn.SetVertical(1);
    mResultColumn.SetPosition(-0.5f, lowest.mY);
    mResultColumn.SetSize(page.mX + 0.5f, mSecondPage != 0 ? 2.0f * mStage.mPageHeight : mStage.mPageHeight);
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
    BG_StringImage& helpLabel = mStage.mHelpLabel;
    helpLabel.mAlign = 2;
    helpLabel.SetPosition(0.5f - 1.25f * mWaitWatch.mWidth, 0.7f * helpLabel.mHeight - top);
    PlaceSpeedLabel();
    mEndPanel.Layout(r);

    BG_NotePicture& picture = *mStage.mCurrentNotePicture;
    picture.SetSize(2.0f * ld, 2.0f * ld);
    mClefShadows.Size(ld, page.IsVertical());
    mPausePicture.SetSize(2.0f * ld, 2.0f * ld);
    mTriolPicture.SetHeight(3.0f * ld);
    mOctavePicture.SetHeight(2.5f * ld);
    mLimitIcon.SetSize(1.4f * ld, 1.4f * ld);
    // The still pages' lines lie close: there the spider is drawn larger.
    const float spider = (mStage.mStepMode == 1 ? 5.0f : 2.4f) * ld;
    mSpider.SetSize(spider, spider);
    mButterfly.SetSize(2.4f * ld, 1.7f * ld);
    mUps.SetSize(2.7f * ld, 2.7f * ld);
    mBlustIcon.SetSize(2.3f * picture.mWidth, 2.3f * picture.mHeight);
    mExplosion.SetSize(2.0f * picture.mWidth, 2.0f * picture.mHeight);
    mAura.SetSize(2.3f * picture.mWidth, 2.3f * picture.mHeight);

    const BG_StaffObjectArray& score = Score();
    const float header = static_cast<float>(score.mKeyAlterations + 1) * page.SignLength(score.mFlats) +
                         page.NumberLength() + page.ClefLength();
    mHeaderLength = header;
    float scale = 0.0f;
    if (mStage.mStepMode == 0) {
        mHeaderFraction = 0.0f;
        if (score.mMinNoteLength == 0.0f) {
            throw BG_Error("BG_ZuveDiradGame::ResizeObjects:\nMin note duration is 0");
        }
        scale = 4.0f / score.mMinNoteLength;
        const float beat = std::max(static_cast<float>(score.mBitDuration) * ld * scale, header);
        const float w = page.IsVertical() ? picture.mHeight : picture.mWidth;
        const float d = page.Length() - header - w;
        const float pointer = d > 0.0f ? std::min((beat - 0.5f * w) / d, 0.4f) : 0.4f;
        for (BG_StaffPage* each : {&page, &mStaffPage2}) {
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
        page.mDurationScale = scale;
        mStaffPage2.mDurationScale = scale;
    }
    mStage.mCurrentPage = &page;
    SetNotePictureSpeed();
    mOctavePicture.mSpeed = picture.mSpeed;
}

void BG_LessonView::PlaceCounters(float top)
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

void BG_LessonView::PlaceSpeedLabel()
{
    const BG_StringImage& helpLabel = mStage.mHelpLabel;
    mSpeedLabel.SetCharSize(helpLabel.mWidth);
    mSpeedLabel.mAlign = 2;
    mSpeedLabel.SetPosition(helpLabel.mX - helpLabel.TextWidth() - 3.0f * helpLabel.mWidth, helpLabel.mY);
}

void BG_LessonView::SetNotePictureSpeed()
{
    const BG_StaffPage& page = mStage.mStaffPage;
    const float speed =
        page.LineDistance() * page.mDurationScale / static_cast<float>(std::max<u32>(Score().mTimeCompression, 1));
    if (mStage.mCurrentNotePicture != nullptr) {
        mStage.mCurrentNotePicture->mSpeed = speed;
    }
    mTriolPicture.mSpeed = speed;
}

std::array<u32, 4> BG_LessonView::StateLengths() const
{
    const BG_StaffObjectArray& score = Score();
    if (mStage.mStepMode == 0) {
        const BG_StaffPage& page = mStage.mStaffPage;
        const BG_NotePicture& picture = *mStage.mCurrentNotePicture;
        const double w = page.IsVertical() ? picture.mHeight : picture.mWidth;
        const double p = page.mPointerFraction;
        const double s = static_cast<double>(page.LineDistance()) * page.mDurationScale;
        const double k = score.mTimeCompression;
        const double travel = s > 0.0 ? (page.Length() - w) * k / s : 0.0;
        return {200, StateLength(travel * (1.0 - p)), 1, StateLength(travel * p)};
    }
    const u32 span = std::max<u32>(score.mPageSpan, 1);
    return {span, span, 1, span > 0x7FFFFFFFu ? 0xFFFFFFFFu : 2 * span};
}

float BG_LessonView::ApproachPosition(const BG_StaffObject& object) const
{
    const double p = mStage.mStaffPage.mPointerFraction;
    const double i4 = Score().StateInterval(kStateJustPassed);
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

float BG_LessonView::PagePosition(const BG_StaffObject& object)
{
    const BG_StaffObjectArray& score = Score();
    const u64 t = object.mTime;
    const u64 start = score.mPageStart;
    const u64 span = std::max<u32>(score.mPageSpan, 1);
    if (t < start || t >= start + span) {
        return -1.0f;
    }
    float q = static_cast<float>(static_cast<double>(t - start) / static_cast<double>(span));
    if (mSecondPage != 0) {
        if (q < 0.5f) {
            mStage.mCurrentPage = &mStage.mStaffPage;
        } else {
            mStage.mCurrentPage = &mStaffPage2;
            q -= 0.5f;
        }
        q *= 2.0f;
    }
    return q + (1.0f - q) * mHeaderFraction;
}

void BG_LessonView::SetCurrentStaff()
{
    if (mSecondPage == 0) {
        mStage.mCurrentPage = &mStage.mStaffPage;
        return;
    }
    if (mStage.mStepMode == 0) {
        throw BG_Error("BG_ZuveDiradGame::SetCurrentStaff:\nSecond staff for moving notes is not supported");
    }
    mStage.mCurrentPage = CurrentMainStaff() != 0 ? &mStage.mStaffPage : &mStaffPage2;
}

u32 BG_LessonView::CurrentMainStaff() const
{
    if (mSecondPage == 0) {
        return 1;
    }
    if (mStage.mStepMode == 0) {
        throw BG_Error("BG_ZuveDiradGame::CurrentMainStaff:\nSecond staff for moving notes is not supported");
    }
    const BG_StaffObjectArray& score = Score();
    return score.mTime - score.mPageStart < score.mPageSpan / 2 ? 1 : 0;
}

void BG_LessonView::SetUpPageRanges(BG_StaffPage& page, float grey)
{
    const BG_StaffObjectArray& score = Score();
    const u32 vertical = mStage.mStaffPage.IsVertical();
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

void BG_LessonView::SetUpPages()
{
    BG_StaffPage& page = mStage.mStaffPage;
    SetUpPageRanges(page, 0.3f);
    if (mSecondPage != 0) {
        SetUpPageRanges(mStaffPage2, 0.2f);
    }
    BG_NotePicture& picture = *mStage.mCurrentNotePicture;
    const u32 simple = mStage.mStepMode == 0 ? 1 : 0;
    picture.mSimpleView = simple;
    mOctavePicture.mSimpleView = simple;
    const u32 vertical = page.IsVertical();
    picture.SetVertical(vertical);
    mTriolPicture.SetVertical(vertical);
    mOctavePicture.SetVertical(vertical);
    mPausePicture.SetVertical(vertical);
}

void BG_LessonView::RunAnimations(u32 elapsedMs)
{
    mResultColumn.RunInterval(elapsedMs);
    mUps.RunInterval(elapsedMs);
    for (BG_IconTextureCartoon* cartoon : {&mExplosion, &mAura, &mSpider, &mButterfly}) {
        cartoon->RunInterval(elapsedMs);
    }
}

void BG_LessonView::ShowEarlyRelease(const BG_StaffNote& note)
{
    SetCurrentStaff();
    float position = 0.0f;
    BG_NotePicture* picture = mStage.mCurrentNotePicture;
    if (mStage.PlaceStaffObject(note, position) != 0 && picture != nullptr) {
        // Beside the note, which waits to be struck again.
        const std::vector<NoteBox> waiting = {
            {mStage.mCurrentPage, picture->mX, picture->mY, picture->mWidth, picture->mHeight}};
        mUps.SetPosition(picture->mX, picture->mY);
        MoveOffNotes(mUps, *mStage.mCurrentPage, waiting);
        mUps.Start();
    }
    mStage.mCurrentPage = &mStage.mStaffPage;
}

void BG_LessonView::AddResult(const BG_StaffNote& note)
{
    // Notes on lines and notes in spaces have pictures of their own.
    mResultColumn.AddResult(note.Line() % 2 == 1 ? 2 : 3, std::string());
    ShowRight();
}

void BG_LessonView::OnPlayReset()
{
    SetNotePictureSpeed();
    mResultColumn.Reset();
    ShowRight();
}

void BG_LessonView::ShowSongLabels()
{
    mTitleLabel = Score().mTitle;
    mAuthorLabel = Score().mAuthor;
}

void BG_LessonView::ShowRight()
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", mLesson.Successes());
    mRightLabel = text;
}

void BG_LessonView::ShowTotal()
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", mLesson.PlayableNotes());
    mTotalLabel = text;
}

void BG_LessonView::ShowSpeed()
{
    mSpeedLabel = SpeedText(mLesson.Speed(), mLesson.MetronomeOn() != 0);
}

std::string BG_LessonView::SpeedText(u32 speed, bool metronome)
{
    std::string text = metronome ? "Metronome" : "";
    if (speed != BG_PracticeSpeed::kNormal) {
        text += (text.empty() ? "Speed " : "  Speed ") + std::to_string(speed) + "%";
    }
    return text;
}
