// One frame of the piano game: the frame around the page, the staffs with
// the clef in force, the pointer, the score's objects at their places, the
// title, the counters and the watch.
#include <GL/gl.h>

#include "game/ZuveDiradGame.h"
#include "score/KeySwitchObject.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/TactObject.h"
#include "score/TriolObject.h"

void BG_ZuveDiradGame::DrawFrame()
{
    mCurrentPage = &mStaffPage;
    if (mSecondPage == 0) {
        BG_StaffObjectGame::DrawFrame();
        return;
    }
    // Two pages one above the other frame as one rectangle.
    const float bottom = mStaffPage.mY;
    mStaffPage.mY = mStaffPage2.mY;
    mStaffPage.mHeight += mStaffPage2.mHeight;
    BG_StaffObjectGame::DrawFrame();
    mStaffPage.mHeight -= mStaffPage2.mHeight;
    mStaffPage.mY = bottom;
}

void BG_ZuveDiradGame::DrawObject(BG_StaffObject& object)
{
    const float position = ScorePosition(object);
    if (position < 0.0f) {
        return;
    }
    BG_StaffPage& page = *mCurrentPage;
    BG_NotePicture& picture = *mCurrentNotePicture;
    const u32 placed = object.IsNote()
                           ? page.PlaceObjectBeside(picture, object.mLeft, object.Line(), position,
                                                    static_cast<const BG_StaffNote&>(object).mShifted, object.mUp)
                           : page.PlaceObject(picture, object.mLeft, object.Line(), position);
    if (placed == 0) {
        return;
    }
    switch (object.mType) {
    case kStaffNoteType: {
        auto& note = static_cast<BG_MusicNote&>(object);
        if (note.mVisible == 0) {
            return;
        }
        float alpha = 1.0f;
        const float p = mStaffPage.mPointerFraction;
        if (mStepMode == 0) {
            if (note.mState == kStateApproaching) {
                alpha = note.mPosition;
            } else if (note.mState == kStateDue || note.mState == kStateJustPassed) {
                if (position <= 0.0f) {
                    return;
                }
                alpha = position < p && p > 0.0f ? position / p : 1.0f;
                if (note.mState == kStateJustPassed) {
                    alpha *= 1.0f - note.mPosition;
                }
            }
        }
        picture.SetAlpha(alpha);
        if (note.mTieEnd != 0 && (mStepMode == 0 ? note.mState == kStateDue
                                                 : note.mTime % std::max<u32>(1, mStaffObjectArray.mPageSpan / 2) == 0)) {
            picture.DrawTieEnd(note);
        }
        picture.Draw(note);
        break;
    }
    case kPauseType:
        if (mStepMode == 1) {
            mPausePicture.SetPosition(picture.mX, picture.mY);
            mPausePicture.Draw(static_cast<BG_PauseObject&>(object));
        }
        break;
    case kKeySwitchType:
        if (object.mTime != 0) {
            BG_IconTexture& shadow = mClefShadows.For(object.mLeft, object.mKeySwitched);
            if (page.PlaceObject(shadow, object.mLeft, object.Line(), position) != 0) {
                shadow.Draw();
            }
        }
        break;
    case kOctaveType:
        mOctavePicture.SetPosition(picture.mX, picture.mY);
        mOctavePicture.DrawOctave(static_cast<BG_OctaveObject&>(object), page.mX + page.mWidth,
                                  mStaffObjectArray.StateInterval(kStateJustPassed));
        break;
    case kTriolType:
        if (mCurrentNotePicture == &mTrueNotePicture && (mStepMode == 1 || object.mState != kStateJustPassed)) {
            mTriolPicture.SetPosition(picture.mX, picture.mY);
            mTriolPicture.DrawTriol(static_cast<BG_TriolObject&>(object));
        }
        break;
    default:
        break;
    }
}

void BG_ZuveDiradGame::DrawObjects()
{
    BG_StaffObjectArray& score = mStaffObjectArray;
    for (u32 state = kStateApproaching; state <= kStateJustPassed; ++state) {
        for (BG_StaffObject* object : score.mStateLists[state]) {
            if (!object->IsNote() || object->mVisible == 0) {
                continue;
            }
            const float position = ScorePosition(*object);
            if (position <= 0.0f) {
                continue;
            }
            const auto& note = static_cast<const BG_MusicNote&>(*object);
            mCurrentPage->DrawLedgerLines(*mCurrentNotePicture, note.mLeft, note.Line(), position, note.mShifted,
                                          note.mUp);
        }
    }
    mCurrentPage = &mStaffPage;
    if (mStepMode == 0 && score.IsFinished() == 0) {
        mStaffPage.DrawPointer(*mCurrentNotePicture, mStaffPage.mPointerFraction);
    }
    mStaffPage.EnableClip();
    for (u32 state = kStateApproaching; state <= kStateJustPassed; ++state) {
        for (BG_StaffObject* object : score.mStateLists[state]) {
            DrawObject(*object);
        }
    }
    mStaffPage.DisableClip();
    mCurrentPage = &mStaffPage;
}

void BG_ZuveDiradGame::DrawScrolling()
{
    const BG_StaffObjectArray& score = mStaffObjectArray;
    u32 leftSwitched = 0;
    u32 rightSwitched = 0;
    mStaffObjectArray.ClefsInForce(leftSwitched, rightSwitched);
    BG_StaffPage& page = mStaffPage;
    if (mColouredStaff == 1) {
        // The colours follow the clef in force: green treble, brown bass.
        if (leftSwitched != 0) {
            page.SetBassLineColor(0.0f, 0.7f, 0.0f);
        } else {
            page.SetBassLineColor(0.5f, 0.4f, 0.0f);
        }
        if (rightSwitched != 0) {
            page.SetTrebleLineColor(0.5f, 0.4f, 0.0f);
        } else {
            page.SetTrebleLineColor(0.0f, 0.7f, 0.0f);
        }
    }
    const bool outside = score.mTime < score.StartTime() || score.IsFinished() != 0;
    const float space = outside ? 0.8f : 1.0f;
    const float outer = outside ? 0.8f : 0.97f;
    page.SetSpaceColor(space, space, space);
    page.SetBassOuterLineColor(outer, outer, outer);
    page.SetTrebleOuterLineColor(outer, outer, outer);
    page.DrawBody();
    page.DrawClef(1, leftSwitched);
    page.DrawClef(0, rightSwitched);
    page.DrawKeySignature(1, leftSwitched, score.mKeyAlterations, score.mFlats);
    page.DrawKeySignature(0, rightSwitched, score.mKeyAlterations, score.mFlats);
    DrawObjects();
}

void BG_ZuveDiradGame::DrawPages()
{
    const BG_StaffObjectArray& score = mStaffObjectArray;
    const bool outside = score.mTime < score.StartTime() || score.IsFinished() != 0;
    const u32 main = CurrentMainStaff();
    for (BG_StaffPage* page : {&mStaffPage, &mStaffPage2}) {
        const bool inPlay = page == &mStaffPage ? main != 0 : main == 0;
        const float space = outside || !inPlay ? 0.8f : 1.0f;
        const float outer = outside || !inPlay ? 0.8f : 0.97f;
        page->SetSpaceColor(space, space, space);
        page->SetBassOuterLineColor(outer, outer, outer);
        page->SetTrebleOuterLineColor(outer, outer, outer);
        page->DrawBody();
        page->DrawBracket();
    }
    // The clef and key at the start of each page.
    for (const auto& owned : mStaffObjectArray.mTacts) {
        BG_TactObject& tact = *owned;
        const u32 half = std::max<u32>(1, score.mPageSpan / 2);
        if (tact.mTime % half != 0 || PagePosition(tact) < 0.0f) {
            continue;
        }
        BG_StaffPage& page = *mCurrentPage;
        page.ShowMeasureNumber(static_cast<int>((score.mShowTactNumber / 2) * (tact.mTime / half) + 1));
        page.DrawClef(tact.mLeft, tact.mKeySwitched);
        page.DrawKeySignature(tact.mLeft, tact.mKeySwitched, tact.mKeyAlterations, tact.mFlats);
        if (tact.mLeft == 0 && tact.mTime == 0) {
            page.DrawTactBitNumber(tact.mTaktBitNumber, tact.mBitDuration, tact.mKeyAlterations, tact.mFlats);
        }
    }
    mCurrentPage = &mStaffPage;
    DrawObjects();
}

void BG_ZuveDiradGame::DrawLabels()
{
    mResultColumn.Draw();
    mTitleLabel.Draw();
    mAuthorLabel.Draw();
    mRightLabel.Draw();
    mOfLabel.Draw();
    mTotalLabel.Draw();
    mWaitWatch.Draw();
    // Shows only while its frames run, where the last early release put it.
    mUps.Draw();
    DrawHelpLabel();
}

void BG_ZuveDiradGame::Draw()
{
    if (mLibraryOpen == 1) {
        mLibraryImage.Draw();
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    if (mCurrentNotePicture == nullptr) {
        return;
    }
    DrawFrame();
    if (mStepMode == 1) {
        DrawPages();
    } else {
        DrawScrolling();
    }
    DrawLabels();
}
