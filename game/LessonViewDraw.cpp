// One frame of the lesson: the frame around the page, the staffs coloured
// by the clef in force, the limits of the played range, the pointer, the
// marks at held and waiting notes, the score's objects at their places, the
// spiders at wrong keys and the butterflies at late ones, then the labels,
// counters and the watch. Only the objects near the staff (states 1 to 4) are
// walked, so a frame costs the same for a short and a long song. Nothing a
// song holds may end the game here: what the pictures cannot draw is left out.
#include <GL/gl.h>

#include <algorithm>

#include "game/LessonView.h"
#include "game/MarkPlacement.h"
#include "render/DrawRecord.h"
#include "render/DrawableDurations.h"
#include "score/KeySwitchObject.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/TactObject.h"
#include "score/TriolObject.h"

namespace {

constexpr u32 kMidiNotes = 128;
constexpr u32 kLowestBarLine = 25;
constexpr u32 kHighestBarLine = 45;

void SetPageGrey(BG_StaffPage& page, float grey)
{
    page.SetSpaceColor(grey, grey, grey);
    page.SetBassOuterLineColor(grey, grey, grey);
    page.SetTrebleOuterLineColor(grey, grey, grey);
}

// The notes of a song file may carry lengths the pictures have no form for.
bool NoteCanBeDrawn(const BG_MusicNote& note)
{
    if (note.mDuration <= 12 && !BG_IsStrokeDuration(note.mDuration)) {
        return false;
    }
    return note.mLinkTypesSet == 0 ||
           (BG_IsStrokeDuration(note.mInitialLinkType) && BG_IsStrokeDuration(note.mFinalLinkType));
}

}  // namespace

void BG_LessonView::DrawFrame()
{
    BG_StaffPage& page = mStage.mStaffPage;
    mStage.mCurrentPage = &page;
    if (mSecondPage == 0) {
        mStage.BG_StaffObjectGame::DrawFrame();
        return;
    }
    // Two pages one above the other frame as one rectangle.
    const float bottom = page.mY;
    page.mY = mStaffPage2.mY;
    page.mHeight += mStaffPage2.mHeight;
    mStage.BG_StaffObjectGame::DrawFrame();
    page.mHeight -= mStaffPage2.mHeight;
    page.mY = bottom;
}

void BG_LessonView::DrawBrowser(BG_SongLibraryImage& library)
{
    BG_ClearView();
    library.Draw();
}

void BG_LessonView::FindStaffStates()
{
    BG_StaffClefState left;
    BG_StaffClefState right;
    Score().ClefsInForce(left, right);
    mLeftSwitched = left.mSwitched;
    mLeftInOctave = left.mInOctave;
    mRightSwitched = right.mSwitched;
    mRightInOctave = right.mInOctave;
}

bool BG_LessonView::OutsidePlayedRange() const
{
    const BG_StaffObjectArray& score = Score();
    return score.mTime < score.StartTime() || score.mFinished == 1;
}

void BG_LessonView::DrawOnePage()
{
    mStage.mCurrentPage = &mStage.mStaffPage;
    BG_StaffPage& page = mStage.mStaffPage;
    const BG_StaffObjectArray& score = Score();
    if (mColouredStaff == 1) {
        // Green lines under a treble clef, brown under a bass clef.
        if (mLeftSwitched != 0) {
            page.SetBassLineColor(0.0f, 0.7f, 0.0f);
        } else {
            page.SetBassLineColor(0.5f, 0.4f, 0.0f);
        }
        if (mRightSwitched != 0) {
            page.SetTrebleLineColor(0.5f, 0.4f, 0.0f);
        } else {
            page.SetTrebleLineColor(0.0f, 0.7f, 0.0f);
        }
    } else {
        page.SetBassLineColor(0.3f, 0.3f, 0.3f);
        page.SetTrebleLineColor(0.3f, 0.3f, 0.3f);
    }
    SetPageGrey(page, OutsidePlayedRange() ? 0.8f : 1.0f);
    page.DrawBody(true);
    page.DrawClef(1, mLeftSwitched);
    page.DrawClef(0, mRightSwitched);
    page.DrawKeySignature(1, mLeftSwitched, score.mKeyAlterations, score.mFlats);
    page.DrawKeySignature(0, mRightSwitched, score.mKeyAlterations, score.mFlats);
    if (mStage.mLevel == 4) {
        DrawEndMark();
    }
}

void BG_LessonView::DrawEndMark()
{
    const BG_StaffObjectArray& score = Score();
    const float p = ApproachPosition(score.mFinish);
    if (p < 0.0f) {
        return;
    }
    BG_StaffPage& page = *mStage.mCurrentPage;
    BG_NotePicture& picture = *mStage.mCurrentNotePicture;
    if (page.PlaceObjectAtLevel(picture, 1, static_cast<float>(score.mFinish.LowLine()), p) == 0) {
        return;
    }
    const float bottom = picture.mY;
    if (page.PlaceObjectAtLevel(picture, 0, static_cast<float>(score.mFinish.HighLine()), p) == 0) {
        return;
    }
    const float top = picture.mY;
    const float x = picture.mX;
    const float ld = page.LineDistance();
    glColor3f(mBarLine.mRed, mBarLine.mGreen, mBarLine.mBlue);
    BG_StaffObjectGame::FillRect(x - mBarLine.mWidth, bottom, x, top);
    BG_StaffObjectGame::FillRect(x + 0.3f * ld, bottom, x + ld, top);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void BG_LessonView::DrawTwoPages()
{
    const bool outside = OutsidePlayedRange();
    const u32 main = CurrentMainStaff();
    for (BG_StaffPage* page : {&mStage.mStaffPage, &mStaffPage2}) {
        const bool inPlay = page == &mStage.mStaffPage ? main != 0 : main == 0;
        SetPageGrey(*page, outside || !inPlay ? 0.8f : 1.0f);
    }
    for (BG_StaffPage* page : {&mStage.mStaffPage, &mStaffPage2}) {
        mStage.mCurrentPage = page;
        page->DrawBody(true);
        page->DrawBracket();
    }
    DrawPageBars();
    mStage.mCurrentPage = &mStage.mStaffPage;
}

u32 BG_LessonView::BarSpan(float position, float& x, float& bottom, float& top)
{
    BG_StaffPage& page = *mStage.mCurrentPage;
    BG_NotePicture& picture = *mStage.mCurrentNotePicture;
    const u32 low = std::max<u32>(kLowestBarLine, page.mBassStaff.mFirstLine);
    const u32 high = std::min<u32>(kHighestBarLine, page.mTrebleStaff.LastLine());
    if (page.PlaceObjectAtLevel(picture, 1, static_cast<float>(low), position) == 0) {
        return 0;
    }
    bottom = picture.mY;
    x = picture.mX;
    if (page.PlaceObjectAtLevel(picture, 0, static_cast<float>(high), position) == 0) {
        return 0;
    }
    top = picture.mY;
    return 1;
}

void BG_LessonView::DrawBar(float x, float bottom, float top)
{
    const float half = 0.5f * mBarLine.mWidth;
    glColor3f(mBarLine.mRed, mBarLine.mGreen, mBarLine.mBlue);
    BG_StaffObjectGame::FillRect(x - half, bottom, x + half, top);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void BG_LessonView::DrawPageBars()
{
    const BG_StaffObjectArray& score = Score();
    const float w = mStage.mCurrentNotePicture->mWidth;
    const float bar = mBarLine.mWidth;
    const u32 half = std::max<u32>(1, score.mPageSpan / 2);
    float x = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    // The measures are in time order: only those of the shown span can stand
    // on a page, so the walk starts at the first of them and ends after it.
    const auto first = std::lower_bound(score.mTacts.begin(), score.mTacts.end(), score.mPageStart,
                                        [](const auto& tact, u32 time) { return tact->mTime < time; });
    u32 count = static_cast<u32>(first - score.mTacts.begin());
    for (auto it = first; it != score.mTacts.end(); ++it) {
        const BG_TactObject& tact = **it;
        ++count;
        const float position = PagePosition(tact);
        if (position < 0.0f) {
            break;
        }
        BG_StaffPage& page = *mStage.mCurrentPage;
        if (tact.mTime % half == 0) {
            page.ShowMeasureNumber(static_cast<int>((score.mShowTactNumber / 2) * (tact.mTime / half) + 1));
            page.DrawClef(tact.mLeft, tact.mKeySwitched);
            page.DrawKeySignature(tact.mLeft, tact.mKeySwitched, std::min<u32>(tact.mKeyAlterations, 7),
                                  tact.mFlats);
            if (tact.mLeft == 0 && tact.mTime == 0 && tact.mBitDuration != 0) {
                page.DrawTactBitNumber(tact.mTaktBitNumber, tact.mBitDuration,
                                       std::min<u32>(tact.mKeyAlterations, 7), tact.mFlats);
            }
        } else if (tact.mLeft == 0 && BarSpan(position, x, bottom, top) != 0) {
            DrawBar(x - 1.05f * w, bottom, top);
        }
        if (count == 2 * score.mTactCount && BarSpan(1.0f, x, bottom, top) != 0) {
            const float end = x + 0.5f * w - 0.5f * bar;
            glColor3f(mBarLine.mRed, mBarLine.mGreen, mBarLine.mBlue);
            BG_StaffObjectGame::FillRect(end - 3.5f * bar, bottom, end - 2.5f * bar, top);
            BG_StaffObjectGame::FillRect(end - 1.5f * bar, bottom, end - 0.5f * bar, top);
            glColor3f(1.0f, 1.0f, 1.0f);
        }
    }
    for (BG_StaffPage* page : {&mStage.mStaffPage, &mStaffPage2}) {
        mStage.mCurrentPage = page;
        if (BarSpan(0.0f, x, bottom, top) != 0) {
            DrawBar(x + 0.5f * bar - 0.5f * w, bottom, top);
        }
        if (BarSpan(1.0f, x, bottom, top) != 0) {
            DrawBar(x + 0.5f * w - 0.5f * bar, bottom, top);
        }
    }
    mStage.mCurrentPage = &mStage.mStaffPage;
}

void BG_LessonView::DrawLimit(const BG_LimitObject& limit, u32 isStart)
{
    const float p = mStage.ScorePosition(limit);
    if (p < 0.0f) {
        return;
    }
    BG_StaffPage& page = *mStage.mCurrentPage;
    BG_IconTexture& icon = mLimitIcon;
    const u32 vertical = page.IsVertical();
    if (vertical != 0) {
        icon.mQuarterTurns = isStart != 0 ? 1 : 3;
    } else {
        icon.mQuarterTurns = isStart != 0 ? 0 : 2;
    }
    const float sign = isStart != 0 ? -1.0f : 1.0f;
    for (u32 left : {1u, 0u}) {
        const BG_Staff& staff = left != 0 ? static_cast<const BG_Staff&>(page.mBassStaff) : page.mTrebleStaff;
        for (const u32 line : {staff.mFirstLine + 1, staff.LastLine() - 1}) {
            if (page.PlaceObjectAtLevel(icon, left, static_cast<float>(line), p) == 0) {
                continue;
            }
            // Before the place for the start, after it for the end.
            if (vertical != 0) {
                icon.SetPosition(icon.mX, icon.mY - sign * 0.5f * icon.mHeight);
            } else {
                icon.SetPosition(icon.mX + sign * 0.5f * icon.mWidth, icon.mY);
            }
            icon.Draw();
        }
    }
    mStage.mCurrentPage = &mStage.mStaffPage;
}

void BG_LessonView::DrawLimits()
{
    const BG_StaffObjectArray& score = Score();
    if (score.mStartLimit.mLocation != 0) {
        DrawLimit(score.mStartLimit, 1);
    }
    if (score.mEndLimit.mLocation != 0xFFFFFFFFu) {
        DrawLimit(score.mEndLimit, 0);
    }
}

void BG_LessonView::DrawLedgerLines()
{
    const BG_StaffObjectArray& score = Score();
    for (u32 state = kStateApproaching; state <= kStateJustPassed; ++state) {
        for (BG_StaffObject* object : score.mStateLists[state]) {
            if (!object->IsNote() || object->mVisible == 0) {
                continue;
            }
            const float position = mStage.ScorePosition(*object);
            if (position <= 0.0f) {
                continue;
            }
            const auto& note = static_cast<const BG_MusicNote&>(*object);
            mStage.mCurrentPage->DrawLedgerLines(*mStage.mCurrentNotePicture, note.mLeft, note.Line(), position, note.mShifted,
                                          note.mUp);
        }
    }
    mStage.mCurrentPage = &mStage.mStaffPage;
}

void BG_LessonView::DrawDueMarks()
{
    const float pointer = mStage.mStaffPage.mPointerFraction;
    for (BG_StaffObject* object : Score().mStateLists[kStateDue]) {
        if (!object->IsNote() || object->mVisible == 0) {
            continue;
        }
        const auto& note = static_cast<const BG_MusicNote&>(*object);
        float position = 0.0f;
        if (note.mDone != 0 || mStage.PlaceStaffObject(note, position) == 0) {
            continue;
        }
        const float x = mStage.mCurrentNotePicture->mX;
        const float y = mStage.mCurrentNotePicture->mY;
        if (note.mKeyHeld == 1) {
            if (position > 0.0f) {
                const bool fading = mStage.mCurrentNotePicture->mSimpleView == 1 && pointer > 0.0f;
                const float dim = OtherHandsNote(note) ? kOtherHandAlpha : 1.0f;
                mBlustIcon.SetColor(0.0f, 1.0f, 0.0f, dim * (fading ? position / pointer : 1.0f));
                mBlustIcon.SetPosition(x, y);
                mBlustIcon.Draw();
            }
        } else if (note.mAutomatic == 0 && note.mPosition <= note.mHoldPosition) {
            // Waiting for the learner's key (the game's own notes never
            // wait): orange on a staff line, pink in a space.
            if (note.Line() % 2 == 1) {
                mAura.SetColor(1.0f, 0.7f, 0.2f, 1.0f);
            } else {
                mAura.SetColor(1.0f, 0.5f, 1.0f, 1.0f);
            }
            mAura.SetPosition(x, y);
            mAura.Draw();
        }
    }
    mStage.mCurrentPage = &mStage.mStaffPage;
}

void BG_LessonView::DrawNote(const BG_MusicNote& note, float position)
{
    BG_NotePicture& picture = *mStage.mCurrentNotePicture;
    if (note.mVisible == 0 || !NoteCanBeDrawn(note)) {
        return;
    }
    const float dim = OtherHandsNote(note) ? kOtherHandAlpha : 1.0f;
    if (mStage.mStepMode == 1) {
        picture.SetAlpha(dim);
        const u32 half = std::max<u32>(1, Score().mPageSpan / 2);
        if (note.mTieEnd != 0 && note.mTime % half == 0) {
            picture.DrawTieEnd(note);
        }
        picture.Draw(note);
        if (note.mState == kStateDue && note.mPosition >= 1.0f && note.mDone == 0 && note.mAutomatic == 0) {
            mButterfly.SetAlpha(0.7f);
            mButterfly.SetPosition(picture.mX, picture.mY);
            mButterfly.Draw();
        }
        return;
    }
    const float p = mStage.mStaffPage.mPointerFraction;
    switch (note.mState) {
    case kStateApproaching:
        picture.SetAlpha(dim * note.mPosition);
        break;
    case kStateClose:
        picture.SetAlpha(dim);
        break;
    case kStateDue:
        if (position <= 0.0f) {
            return;
        }
        picture.SetAlpha(dim * (position < p && p > 0.0f ? position / p : 1.0f));
        if (note.mTieEnd != 0) {
            picture.DrawTieEnd(note);
        }
        break;
    case kStateJustPassed:
        if (position <= 0.0f) {
            return;
        }
        picture.SetAlpha(dim * (p > 0.0f ? (1.0f - note.mPosition) * position / p : 1.0f));
        break;
    default:
        return;
    }
    picture.Draw(note);
}

void BG_LessonView::DrawObject(const BG_StaffObject& object)
{
    float position = 0.0f;
    if (object.IsNote()) {
        if (mStage.PlaceStaffObject(static_cast<const BG_StaffNote&>(object), position) == 0) {
            return;
        }
    } else {
        position = mStage.ScorePosition(object);
        if (position < 0.0f || mStage.PlaceStaffObject(object) == 0) {
            return;
        }
    }
    BG_StaffPage& page = *mStage.mCurrentPage;
    const float x = mStage.mCurrentNotePicture->mX;
    const float y = mStage.mCurrentNotePicture->mY;
    switch (object.mType) {
    case kStaffNoteType:
        DrawNote(static_cast<const BG_MusicNote&>(object), position);
        break;
    case kPauseType:
        if (mStage.mStepMode == 1 && BG_IsDrawnRestDuration(object.mDuration)) {
            mPausePicture.SetPosition(x, y);
            mPausePicture.Draw(static_cast<const BG_PauseObject&>(object));
        }
        break;
    case kKeySwitchType:
        // The clef in force after the change, see-through.
        if (object.mTime != 0) {
            BG_IconTexture& shadow = mClefShadows.For(object.mLeft, object.mKeySwitched);
            if (page.PlaceObject(shadow, object.mLeft, object.Line(), position) != 0) {
                shadow.Draw();
            }
        }
        break;
    case kOctaveType:
        mOctavePicture.SetPosition(x, y);
        mOctavePicture.DrawOctave(static_cast<const BG_OctaveObject&>(object), page.mX + page.mWidth,
                                  Score().StateInterval(kStateJustPassed));
        break;
    case kTactType: {
        const auto& tact = static_cast<const BG_TactObject&>(object);
        const u32 half = std::max<u32>(1, Score().mPageSpan / 2);
        if (mStage.mStepMode == 1 && tact.mTime % half == 0 && tact.mOctave) {
            BG_OctaveObject& mark = *tact.mOctave;
            if (page.PlaceObject(mOctavePicture, mark.mLeft, mark.Line(), position) != 0) {
                mOctavePicture.DrawOctave(mark, page.mX + page.mWidth,
                                          Score().StateInterval(kStateJustPassed));
            }
        }
        break;
    }
    case kTriolType:
        if (mStage.mLevel >= 4 && (mStage.mStepMode == 1 || object.mState != kStateJustPassed)) {
            mTriolPicture.SetPosition(x, y);
            mTriolPicture.DrawTriol(static_cast<const BG_TriolObject&>(object));
        }
        break;
    default:
        break;
    }
}

void BG_LessonView::DrawObjects()
{
    mStage.mStaffPage.EnableClip();
    for (u32 state = kStateApproaching; state <= kStateJustPassed; ++state) {
        for (BG_StaffObject* object : Score().mStateLists[state]) {
            DrawObject(*object);
        }
    }
    mStage.mStaffPage.DisableClip();
    mStage.mCurrentPage = &mStage.mStaffPage;
}

const BG_StaffNote* BG_LessonView::ExpectedNote() const
{
    const BG_StaffNote* last = nullptr;
    for (BG_StaffObject* object : Score().mStateLists[kStateDue]) {
        if (!object->IsNote()) {
            continue;
        }
        const auto* note = static_cast<const BG_StaffNote*>(object);
        if (note->mDone == 0 && note->mKeyHeld == 0) {
            return note;
        }
        last = note;
    }
    return last;
}

std::vector<BG_LessonView::NoteBox> BG_LessonView::DueNoteBoxes()
{
    std::vector<NoteBox> boxes;
    const BG_NotePicture& picture = *mStage.mCurrentNotePicture;
    for (BG_StaffObject* object : Score().mStateLists[kStateDue]) {
        float position = 0.0f;
        if (object->IsNote() && object->mVisible != 0 && static_cast<const BG_StaffNote*>(object)->mDone == 0 &&
            mStage.PlaceStaffObject(static_cast<const BG_StaffNote&>(*object), position) != 0) {
            boxes.push_back({mStage.mCurrentPage, picture.mX, picture.mY, picture.mWidth, picture.mHeight});
        }
    }
    mStage.mCurrentPage = &mStage.mStaffPage;
    return boxes;
}

void BG_LessonView::MoveOffNotes(BG_Object& mark, const BG_StaffPage& page,
                                 const std::vector<NoteBox>& notes) const
{
    // Along a lying staff the passed notes are on the left, along an upright
    // one above: there "along" runs downwards.
    const bool vertical = page.IsVertical() != 0;
    const auto box = [vertical](float x, float y, float width, float height) {
        return vertical ? BG_PlacedBox{-y, x, height, width} : BG_PlacedBox{x, y, width, height};
    };
    std::vector<BG_PlacedBox> onPage;
    for (const NoteBox& note : notes) {
        if (note.mPage == &page) {
            onPage.push_back(box(note.mX, note.mY, note.mWidth, note.mHeight));
        }
    }
    const BG_Staff& staff = page.mTrebleStaff;
    const float first = vertical ? -(staff.mY + staff.mHeight) + mHeaderLength : staff.mX + mHeaderLength;
    const float along = BG_AlongBesideNotes(box(mark.mX, mark.mY, mark.mWidth, mark.mHeight), onPage, first);
    if (vertical) {
        mark.SetPosition(mark.mX, -along);
    } else {
        mark.SetPosition(along, mark.mY);
    }
}

void BG_LessonView::DrawWrongKeyMarks()
{
    // Beside the notes to play, never on them.
    const std::vector<NoteBox> dueNotes = DueNoteBoxes();
    float position = 0.5f;
    if (mStage.mStepMode == 0) {
        SetCurrentStaff();
        position = mStage.mStaffPage.mPointerFraction;
    } else {
        mStage.mCurrentPage = &mStage.mStaffPage;
        if (const BG_StaffNote* expected = ExpectedNote()) {
            position = mStage.ScorePosition(*expected);
        }
    }
    BG_StaffPage& page = *mStage.mCurrentPage;
    const BG_Keyboard& keyboard = mLesson.Keyboard();
    for (u32 key = 0; key < kMidiNotes; ++key) {
        if (keyboard.WrongKeyDown(key) == 0 || keyboard.LateKeyDown(key) != 0) {
            continue;
        }
        const u32 bassLine = BG_StaffPage::WrittenLine(key, 0, 1, mLeftSwitched, mLeftInOctave);
        if (page.PlaceObject(mSpider, 1, bassLine, position) != 0) {
            MoveOffNotes(mSpider, page, dueNotes);
            mSpider.Draw();
        }
        const u32 trebleLine = BG_StaffPage::WrittenLine(key, 0, 0, mRightSwitched, mRightInOctave);
        if (page.PlaceObject(mSpider, 0, trebleLine, position) != 0) {
            MoveOffNotes(mSpider, page, dueNotes);
            mSpider.Draw();
        }
    }
    mStage.mCurrentPage = &mStage.mStaffPage;
}

void BG_LessonView::DrawLateKeyMarks()
{
    if (mStage.mStepMode != 0) {
        return;
    }
    SetCurrentStaff();
    BG_StaffPage& page = *mStage.mCurrentPage;
    const float position = mStage.mStaffPage.mPointerFraction;
    mButterfly.SetAlpha(0.7f);
    const BG_Keyboard& keyboard = mLesson.Keyboard();
    for (u32 key = 0; key < kMidiNotes; ++key) {
        if (keyboard.LateKeyDown(key) == 0) {
            continue;
        }
        const u32 left = keyboard.KeyLeft(key) != 0 ? 1 : 0;
        const u32 line = BG_StaffPage::WrittenLine(key, keyboard.KeyFlat(key), left,
                                                   left != 0 ? mLeftSwitched : mRightSwitched,
                                                   left != 0 ? mLeftInOctave : mRightInOctave);
        if (page.PlaceObject(mButterfly, left, line, position) != 0) {
            mButterfly.Draw();
        }
    }
    mStage.mCurrentPage = &mStage.mStaffPage;
}

void BG_LessonView::DrawLabels()
{
    mTitleLabel.Draw();
    mAuthorLabel.Draw();
    mResultColumn.Draw();
    mRightLabel.Draw();
    mOfLabel.Draw();
    mTotalLabel.Draw();
    mWaitWatch.Draw();
    mSpeedLabel.Draw();
    // Between the counters (room for five digits) and the longest speed.
    const float gap = 2.0f * mSpeedLabel.mWidth;
    const float left = mTotalLabel.mX + mTotalLabel.TextWidth("00000") + gap;
    const float right =
        mSpeedLabel.mX - mSpeedLabel.TextWidth(SpeedText(150, mLesson.MetronomeOn() != 0).c_str()) - gap;
    mLoopLabel.Draw(mLesson, left, right, mSpeedLabel.mY, mSpeedLabel.mWidth);
    // Shows only while its frames run, where the last early release put it.
    mUps.Draw();
    mStage.DrawHelpLabel();
}

void BG_LessonView::Draw()
{
    BG_ClearView();
    if (mStage.mCurrentNotePicture == nullptr) {
        return;
    }
    FindStaffStates();
    mStage.DrawFrame();
    if (mSecondPage == 0) {
        DrawOnePage();
    } else {
        DrawTwoPages();
    }
    DrawLimits();
    DrawLedgerLines();
    if (mStage.mStepMode == 0 && Score().mFinished == 0) {
        mStage.mStaffPage.DrawPointer(*mStage.mCurrentNotePicture, mStage.mStaffPage.mPointerFraction);
    }
    DrawDueMarks();
    DrawObjects();
    if (Score().mHandMode != 0) {
        DrawWrongKeyMarks();
        DrawLateKeyMarks();
    }
    DrawLabels();
    if (EndPanelShown()) {
        mEndPanel.Draw(*mLesson.Summary(), Score().mTitle);
    }
}

bool BG_LessonView::OtherHandsNote(const BG_StaffNote& note) const
{
    const u32 hands = Score().mHandMode;
    return (hands == 1 || hands == 2) && note.mAutomatic != 0;
}

bool BG_LessonView::EndPanelShown() const
{
    return mLesson.Summary() != nullptr && Score().mFinished == 1;
}
