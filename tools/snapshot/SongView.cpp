#include "tools/snapshot/SongView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/Error.h"
#include "render/SharedBitmaps.h"
#include "score/KeySwitchObject.h"
#include "songfile/BinStaffObjectFile.h"

namespace {

void FillRect(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

}  // namespace

BG_SongView::BG_SongView()
{
    mTitle.SetColor(0.0f, 0.0f, 0.0f);
    mAuthor.SetColor(0.0f, 0.0f, 0.0f);
    mAuthor.mAlign = 2;
    mBarLine.SetColor(0.3f, 0.3f, 0.3f);
}

void BG_SongView::LoadSong(const std::string& fileName)
{
    mScore.Clear();
    BG_BinStaffObjectFile file;
    file.Read(fileName, mScore);
    mScore.Rebuild();
    mScore.ArrangeObjects();
    mScore.SetHandMode(0);
}

void BG_SongView::LoadPictures()
{
    mBitmaps.Load();
    for (BG_StaffPage* page : {&mPage, &mPage2}) {
        page->LoadPictures();
        page->SetLedgerFactor(0.75f);
    }
    mTrueNote.LoadPictures();
    mFlowerNote.LoadPictures();
    mPause.LoadPictures();
    mTriol.LoadPictures();
    mClefShadows.Attach();
}

void BG_SongView::SetUpPage(const BG_SongViewOptions& options)
{
    mPageMode = options.pages;
    mTrueNotation = options.flowers && !mPageMode ? 0 : 1;
    mColouredStaff = mTrueNotation ? 0 : 1;
    mCurrentPage = &mPage;
    for (BG_StaffPage* page : {&mPage, &mPage2}) {
        page->SetLineRatio(mTrueNotation ? 0.2f : 1.0f);
        // True notation is drawn on horizontal staffs only.
        page->SetVertical(mTrueNotation ? 0 : options.vertical);
        page->SetMode(mPageMode ? 0 : options.mode);
    }
    mNotePicture = mTrueNotation ? static_cast<BG_NotePicture*>(&mTrueNote) : &mFlowerNote;
    mFlowerNote.mShowNames = options.names;

    // Upright staffs show the notes where they sound.
    gIgnoreOctaveMarks = mPage.IsVertical();
    SetUpRanges(mPage, 0.3f);
    SetUpRanges(mPage2, 0.2f);
    BG_OctaveObject::SetOctaveLines(mPage.mBassStaff.mFirstLine, mPage.mBassStaff.LastLine(),
                                    mPage.mTrebleStaff.mFirstLine, mPage.mTrebleStaff.LastLine());
    mNotePicture->mSimpleView = mPageMode ? 0 : 1;
    mOctave.mSimpleView = mPageMode ? 0 : 1;
    mNotePicture->SetVertical(mPage.IsVertical());
    mTriol.SetVertical(mPage.IsVertical());
    mOctave.SetVertical(mPage.IsVertical());
    mPause.SetVertical(mPage.IsVertical());
}

void BG_SongView::SetUpRanges(BG_StaffPage& page, float grey)
{
    const u32 vertical = page.IsVertical();
    const u32 lowLeft = vertical ? mScore.mLowLeft : mScore.mLowLeftShifted;
    const u32 highLeft = vertical ? mScore.mHighLeft : mScore.mHighLeftShifted;
    const u32 lowRight = vertical ? mScore.mLowRight : mScore.mLowRightShifted;
    const u32 highRight = vertical ? mScore.mHighRight : mScore.mHighRightShifted;
    if (highLeft < lowLeft) throw BG_Error("BG_SongView: max_left_line < min_left_line");
    if (highRight < lowRight) throw BG_Error("BG_SongView: max_right_line < min_right_line");
    page.SetBassRange(highLeft - lowLeft + 1, lowLeft);
    page.SetTrebleRange(highRight - lowRight + 1, lowRight);
    if (mScore.mCloseStaffs) {
        page.SetBassMargins(1, 0);
        page.SetTrebleMargins(0, 1);
    } else {
        page.SetBassMargins(1, 1);
        page.SetTrebleMargins(1, 1);
    }
    page.SetSpaceColor(1.0f, 1.0f, 1.0f);
    page.SetBassOuterLineColor(0.97f, 0.97f, 0.97f);
    page.SetTrebleOuterLineColor(0.97f, 0.97f, 0.97f);
    if (mColouredStaff) {
        page.SetBassLineColor(0.5f, 0.4f, 0.0f);
        page.SetTrebleLineColor(0.0f, 0.7f, 0.0f);
    } else {
        page.SetBassLineColor(grey, grey, grey);
        page.SetTrebleLineColor(grey, grey, grey);
    }
}

void BG_SongView::Layout(int pixelWidth, int pixelHeight)
{
    const float r = float(pixelHeight) / float(pixelWidth);
    const float top = 0.5f * r;
    mTitle.SetFullSize(0.025f);
    mTitle.SetPosition(0.0f, top - mTitle.CapitalHeight() + 0.5f * mTitle.mHeight);
    mAuthor.SetFullSize(0.02f);
    mAuthor.SetPosition(0.5f - mAuthor.mWidth, top - 0.025f - mAuthor.CapitalHeight() + 0.5f * mAuthor.mHeight);

    const float width = 0.92f;
    const float height = std::max(r - 0.075f, 0.001f);
    const float left = 0.5f - width - 0.01f;
    if (mPageMode) {
        mPage.SetSize(width, 0.5f * height);
        mPage.SetPosition(left, -0.0075f);
        mPage2.SetSize(width, 0.5f * height);
        mPage2.SetPosition(left, -0.0075f - 0.5f * height);
        mPage2.SetupClipPlanes();
    } else {
        mPage.SetSize(width, height);
        mPage.SetPosition(left, -0.0075f - 0.5f * height);
    }
    mPage.SetupClipPlanes();

    const float ld = mPage.LineDistance();
    mNotePicture->SetSize(2.0f * ld, 2.0f * ld);
    mPause.SetSize(2.0f * ld, 2.0f * ld);
    mTriol.SetSize(3.0f * ld, 3.0f * ld);
    mOctave.SetSize(2.5f * ld, 2.5f * ld);
    mClefShadows.Size(ld, mPage.IsVertical());

    const float header = float(mScore.mKeyAlterations + 1) * mPage.SignLength(mScore.mFlats) +
                         mPage.NumberLength() + mPage.ClefLength();
    mBarLine.SetSize(0.3f * ld, 0.3f * ld);
    if (mPageMode) {
        LayoutPages(header, ld);
        return;
    }
    if (mScore.mMinNoteLength == 0.0f) throw BG_Error("BG_SongView: Min note duration is 0");
    const float scale = 4.0f / mScore.mMinNoteLength;
    mPage.mDurationScale = scale;
    const float beat = std::max(float(mScore.mBitDuration) * ld * scale, header);
    const float w = mPage.IsVertical() ? mNotePicture->mHeight : mNotePicture->mWidth;
    const float length = mPage.Length();
    const float d = length - header - w;
    mPage.mPointerFraction = d > 0.0f ? std::min((beat - 0.5f * w) / d, 0.4f) : 0.4f;
    const float speed = ld * scale / float(mScore.mTimeCompression);
    mNotePicture->mSpeed = speed;
    mTriol.mSpeed = speed;
    mOctave.mSpeed = speed;

    // The states' lengths follow from the travel at that speed.
    const float p = mPage.mPointerFraction;
    const float s = ld * scale;
    const float k = float(mScore.mTimeCompression);
    mScore.SetStateInterval(1, 200);
    mScore.SetStateInterval(2, u32(std::floor((length - w) * (1.0f - p) * k / s)));
    mScore.SetStateInterval(3, 1);
    mScore.SetStateInterval(4, u32(std::floor((length - w) * p * k / s)));
    mScore.Update();
}

void BG_SongView::LayoutPages(float header, float ld)
{
    const float a = mPage.mWidth - mNotePicture->mWidth;
    mHeaderFraction = a > 0.0f ? header / a : 1.0f;
    const u64 shown = u64(mScore.mShowTactNumber) * mScore.mTaktBitNumber * mScore.mBitDuration;
    if (shown == 0) throw BG_Error("BG_SongView: mStaffObjectArray.ShowDuration() == 0");
    if (ld == 0.0f) throw BG_Error("BG_SongView: Staff().LineDistance()==0");
    // Half of the shown span fills one page after its header.
    const float scale = (1.0f - mHeaderFraction) * a / (ld * float(shown) * 0.5f);
    mPage.mDurationScale = scale;
    mPage2.mDurationScale = scale;
    const float speed = ld * scale / float(mScore.mTimeCompression);
    mNotePicture->mSpeed = speed;
    mTriol.mSpeed = speed;
    mOctave.mSpeed = speed;
    mScore.SetStateInterval(1, mScore.mPageSpan);
    mScore.SetStateInterval(2, mScore.mPageSpan);
    mScore.SetStateInterval(3, 1);
    mScore.SetStateInterval(4, 2 * mScore.mPageSpan);
    mScore.Update();
}

float BG_SongView::PagePosition(const BG_StaffObject& object)
{
    const u64 t = object.mTime;
    const u64 start = mScore.mPageStart;
    const u64 span = mScore.mPageSpan;
    if (t < start || t >= start + span) return -1.0f;
    float q = float(double(t - start) / double(span));
    if (q < 0.5f) {
        mCurrentPage = &mPage;
    } else {
        mCurrentPage = &mPage2;
        q -= 0.5f;
    }
    q *= 2.0f;
    return q + (1.0f - q) * mHeaderFraction;
}

float BG_SongView::ScorePosition(const BG_StaffObject& object)
{
    return mPageMode ? PagePosition(object) : ApproachPosition(object);
}

u32 BG_SongView::CurrentMainStaff() const
{
    return !mPageMode || mScore.mTime - mScore.mPageStart < mScore.mPageSpan / 2;
}

float BG_SongView::ApproachPosition(const BG_StaffObject& object) const
{
    const float p = mPage.mPointerFraction;
    const float i4 = float(mScore.StateInterval(4));
    const float pos = object.mPosition;
    const float life = float(object.mLife);
    switch (object.mState) {
    case 1:
        return 1.0f;
    case 2:
        return 1.0f - (1.0f - p) * pos;
    case 3:
        if (object.mType == kStaffNoteType) {
            const float hold = static_cast<const BG_StaffNote&>(object).mHoldPosition;
            if (pos <= hold) return p;
            if (i4 == 0.0f) return p;
            return std::max(p * (1.0f - std::floor((pos - hold) * life) / i4), 0.0f);
        }
        if (object.mType == kOctaveType) {
            const float e = std::floor(life * pos);
            return e > i4 ? 0.0f : p * (1.0f - e / i4);
        }
        if (i4 == 0.0f) return p;
        return std::max(p * (1.0f - std::floor(life * pos) / i4), 0.0f);
    case 4:
        if (i4 == 0.0f) return -1.0f;
        if (object.mType == kStaffNoteType) {
            const float hold = static_cast<const BG_StaffNote&>(object).mHoldPosition;
            return std::max(p * (1.0f - std::floor((1.0f - hold) * life) / i4 - pos), 0.0f);
        }
        if (object.mType == kOctaveType) return -1.0f;
        return std::max(p * (1.0f - life / i4 - pos), 0.0f);
    default:
        return -1.0f;
    }
}

void BG_SongView::DrawFrame(float halfHeight)
{
    const float x0 = mPage.mX;
    const float x1 = mPage.mX + mPage.mWidth;
    const float y0 = mPageMode ? mPage2.mY : mPage.mY;
    const float y1 = mPage.mY + mPage.mHeight;
    glColor3f(0.8f, 0.8f, 0.8f);
    FillRect(-0.5f, -halfHeight, x0, halfHeight);
    FillRect(x1, -halfHeight, 0.5f, halfHeight);
    FillRect(x0, y1, x1, halfHeight);
    FillRect(x0, -halfHeight, x1, y0);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void BG_SongView::DrawNote(BG_MusicNote& note, float position)
{
    if (mPageMode) {
        mNotePicture->SetAlpha(1.0f);
        const u32 half = std::max<u32>(1, mScore.mPageSpan / 2);
        if (note.mTieEnd && note.mTime % half == 0) mNotePicture->DrawTieEnd(note);
        mNotePicture->Draw(note);
        return;
    }
    const float p = mPage.mPointerFraction;
    switch (note.mState) {
    case 1:
        mNotePicture->SetAlpha(note.mPosition);
        break;
    case 2:
        mNotePicture->SetAlpha(1.0f);
        break;
    case 3:
        if (position <= 0.0f) return;
        mNotePicture->SetAlpha(position < p && p > 0.0f ? position / p : 1.0f);
        if (note.mTieEnd) mNotePicture->DrawTieEnd(note);
        break;
    case 4:
        if (position <= 0.0f) return;
        mNotePicture->SetAlpha(p > 0.0f ? (1.0f - note.mPosition) * position / p : 1.0f);
        break;
    default:
        return;
    }
    mNotePicture->Draw(note);
}

void BG_SongView::DrawObject(BG_StaffObject& object, float position)
{
    if (position < 0.0f) return;
    // A note a second away from its neighbour stands beside it.
    BG_StaffPage& page = *mCurrentPage;
    const bool placed =
        object.mType == kStaffNoteType
            ? page.PlaceObjectBeside(*mNotePicture, object.mLeft, object.Line(), position,
                                     static_cast<const BG_StaffNote&>(object).mShifted, object.mUp)
            : page.PlaceObject(*mNotePicture, object.mLeft, object.Line(), position);
    if (!placed) return;
    const float x = mNotePicture->mX;
    const float y = mNotePicture->mY;
    switch (object.mType) {
    case kStaffNoteType:
        if (object.mVisible) DrawNote(static_cast<BG_MusicNote&>(object), position);
        break;
    case kPauseType:
        if (mPageMode) {
            mPause.SetPosition(x, y);
            mPause.Draw(static_cast<BG_PauseObject&>(object));
        }
        break;
    case kKeySwitchType:
        if (object.mTime != 0) {
            BG_IconTexture& shadow = mClefShadows.For(object.mLeft, object.mKeySwitched);
            if (page.PlaceObject(shadow, object.mLeft, object.Line(), position)) shadow.Draw();
        }
        break;
    case kOctaveType:
        mOctave.SetPosition(x, y);
        mOctave.DrawOctave(static_cast<BG_OctaveObject&>(object), page.mX + page.mWidth,
                           mScore.StateInterval(4));
        break;
    case kTactType: {
        auto& tact = static_cast<BG_TactObject&>(object);
        const u32 half = std::max<u32>(1, mScore.mPageSpan / 2);
        if (mPageMode && tact.mTime % half == 0 && tact.mOctave) {
            BG_OctaveObject& mark = *tact.mOctave;
            if (page.PlaceObject(mOctave, mark.mLeft, mark.Line(), position))
                mOctave.DrawOctave(mark, page.mX + page.mWidth, mScore.StateInterval(4));
        }
        break;
    }
    case kTriolType:
        if (mTrueNotation && (mPageMode || object.mState != 4)) {
            mTriol.SetPosition(x, y);
            mTriol.DrawTriol(static_cast<BG_TriolObject&>(object));
        }
        break;
    default:
        break;
    }
}

void BG_SongView::DrawObjects()
{
    for (u32 state = 1; state <= 4; ++state) {
        for (BG_StaffObject* object : mScore.mStateLists[state]) {
            if (object->mType != kStaffNoteType || !object->mVisible) continue;
            const float position = ScorePosition(*object);
            if (position <= 0.0f) continue;
            const auto& note = static_cast<const BG_MusicNote&>(*object);
            mCurrentPage->DrawLedgerLines(*mNotePicture, note.mLeft, note.Line(), position, note.mShifted,
                                          note.mUp);
        }
    }
    mCurrentPage = &mPage;
    if (!mPageMode && !mScore.IsFinished()) mPage.DrawPointer(*mNotePicture, mPage.mPointerFraction);

    mPage.EnableClip();
    for (u32 state = 1; state <= 4; ++state)
        for (BG_StaffObject* object : mScore.mStateLists[state]) DrawObject(*object, ScorePosition(*object));
    mPage.DisableClip();
    mCurrentPage = &mPage;
}

void BG_SongView::DrawScrolling()
{
    u32 leftSwitched = 0;
    u32 rightSwitched = 0;
    mScore.ClefsInForce(leftSwitched, rightSwitched);
    if (mColouredStaff) {
        if (leftSwitched)
            mPage.SetBassLineColor(0.0f, 0.7f, 0.0f);
        else
            mPage.SetBassLineColor(0.5f, 0.4f, 0.0f);
        if (rightSwitched)
            mPage.SetTrebleLineColor(0.5f, 0.4f, 0.0f);
        else
            mPage.SetTrebleLineColor(0.0f, 0.7f, 0.0f);
    }
    const bool grey = mScore.mTime < mScore.StartTime() || mScore.IsFinished();
    const float space = grey ? 0.8f : 1.0f;
    mPage.SetSpaceColor(space, space, space);
    mPage.SetBassOuterLineColor(grey ? 0.8f : 0.97f, grey ? 0.8f : 0.97f, grey ? 0.8f : 0.97f);
    mPage.SetTrebleOuterLineColor(grey ? 0.8f : 0.97f, grey ? 0.8f : 0.97f, grey ? 0.8f : 0.97f);
    mPage.DrawBody();
    mPage.DrawClef(1, leftSwitched);
    mPage.DrawClef(0, rightSwitched);
    mPage.DrawKeySignature(1, leftSwitched, mScore.mKeyAlterations, mScore.mFlats);
    mPage.DrawKeySignature(0, rightSwitched, mScore.mKeyAlterations, mScore.mFlats);
    DrawObjects();
}

u32 BG_SongView::BarSpan(float position, float& x, float& bottom, float& top)
{
    BG_StaffPage& page = *mCurrentPage;
    const u32 low = std::max<u32>(25, page.mBassStaff.mFirstLine);
    const u32 high = std::min<u32>(45, page.mTrebleStaff.LastLine());
    if (!page.PlaceObjectAtLevel(*mNotePicture, 1, float(low), position)) return 0;
    bottom = mNotePicture->mY;
    x = mNotePicture->mX;
    if (!page.PlaceObjectAtLevel(*mNotePicture, 0, float(high), position)) return 0;
    top = mNotePicture->mY;
    return 1;
}

void BG_SongView::DrawBar(float x, float bottom, float top)
{
    const float half = 0.5f * mBarLine.mWidth;
    glColor3f(mBarLine.mRed, mBarLine.mGreen, mBarLine.mBlue);
    FillRect(x - half, bottom, x + half, top);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void BG_SongView::DrawPageBars()
{
    const float w = mNotePicture->mWidth;
    const float bar = mBarLine.mWidth;
    const u32 half = std::max<u32>(1, mScore.mPageSpan / 2);
    float x = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    u32 count = 0;
    for (const auto& owned : mScore.mTacts) {
        BG_TactObject& tact = *owned;
        ++count;
        const float position = PagePosition(tact);
        if (position < 0.0f) continue;
        BG_StaffPage& page = *mCurrentPage;
        if (tact.mTime % half == 0) {
            page.ShowMeasureNumber(int((mScore.mShowTactNumber / 2) * (tact.mTime / half) + 1));
            page.DrawClef(tact.mLeft, tact.mKeySwitched);
            page.DrawKeySignature(tact.mLeft, tact.mKeySwitched, tact.mKeyAlterations, tact.mFlats);
            if (!tact.mLeft && tact.mTime == 0)
                page.DrawTactBitNumber(tact.mTaktBitNumber, tact.mBitDuration, tact.mKeyAlterations, tact.mFlats);
        } else if (!tact.mLeft && BarSpan(position, x, bottom, top)) {
            DrawBar(x - 1.05f * w, bottom, top);
        }
        if (count == 2 * mScore.mTactCount && BarSpan(1.0f, x, bottom, top)) {
            const float end = x + 0.5f * w - 0.5f * bar;
            glColor3f(mBarLine.mRed, mBarLine.mGreen, mBarLine.mBlue);
            FillRect(end - 3.5f * bar, bottom, end - 2.5f * bar, top);
            FillRect(end - 1.5f * bar, bottom, end - 0.5f * bar, top);
            glColor3f(1.0f, 1.0f, 1.0f);
        }
    }
    for (BG_StaffPage* page : {&mPage, &mPage2}) {
        mCurrentPage = page;
        if (BarSpan(0.0f, x, bottom, top)) DrawBar(x + 0.5f * bar - 0.5f * w, bottom, top);
        if (BarSpan(1.0f, x, bottom, top)) DrawBar(x + 0.5f * w - 0.5f * bar, bottom, top);
    }
    mCurrentPage = &mPage;
}

void BG_SongView::DrawPages()
{
    const bool grey = mScore.mTime < mScore.StartTime() || mScore.IsFinished();
    const u32 main = CurrentMainStaff();
    for (BG_StaffPage* page : {&mPage, &mPage2}) {
        const bool inPlay = page == &mPage ? main : !main;
        const float space = grey || !inPlay ? 0.8f : 1.0f;
        page->SetSpaceColor(space, space, space);
        const float outer = grey || !inPlay ? 0.8f : 0.97f;
        page->SetBassOuterLineColor(outer, outer, outer);
        page->SetTrebleOuterLineColor(outer, outer, outer);
        mCurrentPage = page;
        page->DrawBody();
        page->DrawBracket();
    }
    mCurrentPage = &mPage;
    DrawPageBars();
    DrawObjects();
}

void BG_SongView::Draw(const BG_SongViewOptions& options, int pixelWidth, int pixelHeight)
{
    if (options.letters)
        mBitmaps.SelectLetterNames();
    else
        mBitmaps.SelectItalianNames();
    SetUpPage(options);
    Layout(pixelWidth, pixelHeight);
    mScore.SetTime(options.timeMs);

    const float halfHeight = 0.5f * float(pixelHeight) / float(pixelWidth);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawFrame(halfHeight);
    if (mPageMode)
        DrawPages();
    else
        DrawScrolling();

    mTitle = mScore.mTitle;
    mAuthor = mScore.mAuthor;
    mTitle.Draw();
    mAuthor.Draw();
}
