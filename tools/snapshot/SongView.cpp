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
    mBassClefShadow.SetColor(0.0f, 0.0f, 0.0f, 0.5f);
    mTrebleClefShadow.SetColor(0.0f, 0.0f, 0.0f, 0.5f);
    mTitle.SetColor(0.0f, 0.0f, 0.0f);
    mAuthor.SetColor(0.0f, 0.0f, 0.0f);
    mAuthor.mAlign = 2;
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
    mPage.LoadPictures();
    mPage.SetLedgerFactor(0.75f);
    mTrueNote.LoadPictures();
    mFlowerNote.LoadPictures();
    mPause.LoadPictures();
    mTriol.LoadPictures();
    mBassClefShadow.SetBitmap(gSharedBitmaps.mBassClef);
    mTrebleClefShadow.SetBitmap(gSharedBitmaps.mTrebleClef);
}

void BG_SongView::SetUpPage(const BG_SongViewOptions& options)
{
    mTrueNotation = options.flowers ? 0 : 1;
    mColouredStaff = options.flowers ? 1 : 0;
    mPage.SetLineRatio(mTrueNotation ? 0.2f : 1.0f);
    // True notation is drawn on horizontal staffs only.
    mPage.SetVertical(mTrueNotation ? 0 : options.vertical);
    mPage.SetMode(options.mode);
    mNotePicture = mTrueNotation ? static_cast<BG_NotePicture*>(&mTrueNote) : &mFlowerNote;
    mFlowerNote.mShowNames = options.names;

    // Upright staffs show the notes where they sound.
    const u32 vertical = mPage.IsVertical();
    gIgnoreOctaveMarks = vertical;
    const u32 lowLeft = vertical ? mScore.mLowLeft : mScore.mLowLeftShifted;
    const u32 highLeft = vertical ? mScore.mHighLeft : mScore.mHighLeftShifted;
    const u32 lowRight = vertical ? mScore.mLowRight : mScore.mLowRightShifted;
    const u32 highRight = vertical ? mScore.mHighRight : mScore.mHighRightShifted;
    if (highLeft < lowLeft) throw BG_Error("BG_SongView: max_left_line < min_left_line");
    if (highRight < lowRight) throw BG_Error("BG_SongView: max_right_line < min_right_line");
    mPage.SetBassRange(highLeft - lowLeft + 1, lowLeft);
    mPage.SetTrebleRange(highRight - lowRight + 1, lowRight);
    if (mScore.mCloseStaffs) {
        mPage.SetBassMargins(1, 0);
        mPage.SetTrebleMargins(0, 1);
    } else {
        mPage.SetBassMargins(1, 1);
        mPage.SetTrebleMargins(1, 1);
    }
    BG_OctaveObject::SetOctaveLines(mPage.mBassStaff.mFirstLine, mPage.mBassStaff.LastLine(),
                                    mPage.mTrebleStaff.mFirstLine, mPage.mTrebleStaff.LastLine());
    mPage.SetSpaceColor(1.0f, 1.0f, 1.0f);
    mPage.SetBassOuterLineColor(0.97f, 0.97f, 0.97f);
    mPage.SetTrebleOuterLineColor(0.97f, 0.97f, 0.97f);
    mNotePicture->mSimpleView = 1;
    mOctave.mSimpleView = 1;
    mNotePicture->SetVertical(mPage.IsVertical());
    mTriol.SetVertical(mPage.IsVertical());
    mOctave.SetVertical(mPage.IsVertical());
    mPause.SetVertical(mPage.IsVertical());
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
    mPage.SetSize(width, height);
    mPage.SetPosition(0.5f - width - 0.01f, -0.0075f - 0.5f * height);
    mPage.SetupClipPlanes();

    const float ld = mPage.LineDistance();
    mNotePicture->SetSize(2.0f * ld, 2.0f * ld);
    mPause.SetSize(2.0f * ld, 2.0f * ld);
    mTriol.SetSize(3.0f * ld, 3.0f * ld);
    mOctave.SetSize(2.5f * ld, 2.5f * ld);
    if (mPage.IsVertical()) {
        mBassClefShadow.SetSize(4.0f * ld, 2.66f * ld);
        mTrebleClefShadow.SetSize(8.0f * ld, 2.66f * ld);
        mBassClefShadow.mQuarterTurns = mTrebleClefShadow.mQuarterTurns = 1;
    } else {
        mBassClefShadow.SetSize(2.66f * ld, 4.0f * ld);
        mTrebleClefShadow.SetSize(2.66f * ld, 8.0f * ld);
        mBassClefShadow.mQuarterTurns = mTrebleClefShadow.mQuarterTurns = 0;
    }

    const float header = float(mScore.mKeyAlterations + 1) * mPage.SignLength(mScore.mFlats) +
                         mPage.NumberLength() + mPage.ClefLength();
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

void BG_SongView::StaffStates(u32& leftSwitched, u32& rightSwitched) const
{
    int left = -1;
    int right = -1;
    const BG_StaffObjectList& due = mScore.mStateLists[kStateDue];
    for (auto it = due.end(); it != due.begin();) {
        const BG_StaffObject* object = *--it;
        if (object->mType != kStaffNoteType) continue;
        if (object->mLeft && left < 0) left = int(object->mKeySwitched);
        if (!object->mLeft && right < 0) right = int(object->mKeySwitched);
    }
    auto& score = const_cast<BG_StaffObjectArray&>(mScore);
    if (left < 0) {
        const BG_TactObject* tact = score.FindDueTact(1);
        left = tact ? int(tact->mKeySwitched) : 0;
    }
    if (right < 0) {
        const BG_TactObject* tact = score.FindDueTact(0);
        right = tact ? int(tact->mKeySwitched) : 0;
    }
    leftSwitched = u32(left);
    rightSwitched = u32(right);
}

void BG_SongView::DrawFrame(float halfHeight)
{
    const float x0 = mPage.mX;
    const float x1 = mPage.mX + mPage.mWidth;
    const float y0 = mPage.mY;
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
    const bool placed =
        object.mType == kStaffNoteType
            ? mPage.PlaceObjectBeside(*mNotePicture, object.mLeft, object.Line(), position,
                                      static_cast<const BG_StaffNote&>(object).mShifted, object.mUp)
            : mPage.PlaceObject(*mNotePicture, object.mLeft, object.Line(), position);
    if (!placed) return;
    const float x = mNotePicture->mX;
    const float y = mNotePicture->mY;
    switch (object.mType) {
    case kStaffNoteType:
        if (object.mVisible) DrawNote(static_cast<BG_MusicNote&>(object), position);
        break;
    case kKeySwitchType:
        if (object.mTime != 0) {
            const bool treble = object.mLeft ? object.mKeySwitched : !object.mKeySwitched;
            BG_IconTexture& shadow = treble ? mTrebleClefShadow : mBassClefShadow;
            if (mPage.PlaceObject(shadow, object.mLeft, object.Line(), position)) shadow.Draw();
        }
        break;
    case kOctaveType:
        mOctave.SetPosition(x, y);
        mOctave.DrawOctave(static_cast<BG_OctaveObject&>(object), mPage.mX + mPage.mWidth,
                           mScore.StateInterval(4));
        break;
    case kTriolType:
        if (mTrueNotation && object.mState != 4) {
            mTriol.SetPosition(x, y);
            mTriol.DrawTriol(static_cast<BG_TriolObject&>(object));
        }
        break;
    default:
        break;
    }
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

    u32 leftSwitched = 0;
    u32 rightSwitched = 0;
    StaffStates(leftSwitched, rightSwitched);
    if (mColouredStaff) {
        if (leftSwitched)
            mPage.SetBassLineColor(0.0f, 0.7f, 0.0f);
        else
            mPage.SetBassLineColor(0.5f, 0.4f, 0.0f);
        if (rightSwitched)
            mPage.SetTrebleLineColor(0.5f, 0.4f, 0.0f);
        else
            mPage.SetTrebleLineColor(0.0f, 0.7f, 0.0f);
    } else {
        mPage.SetBassLineColor(0.3f, 0.3f, 0.3f);
        mPage.SetTrebleLineColor(0.3f, 0.3f, 0.3f);
    }
    mPage.DrawBody();
    mPage.DrawClef(1, leftSwitched);
    mPage.DrawClef(0, rightSwitched);
    mPage.DrawKeySignature(1, leftSwitched, mScore.mKeyAlterations, mScore.mFlats);
    mPage.DrawKeySignature(0, rightSwitched, mScore.mKeyAlterations, mScore.mFlats);

    for (u32 state = 1; state <= 4; ++state) {
        for (BG_StaffObject* object : mScore.mStateLists[state]) {
            if (object->mType != kStaffNoteType || !object->mVisible) continue;
            const float position = ApproachPosition(*object);
            if (position <= 0.0f) continue;
            const auto& note = static_cast<const BG_MusicNote&>(*object);
            mPage.DrawLedgerLines(*mNotePicture, note.mLeft, note.Line(), position, note.mShifted, note.mUp);
        }
    }
    if (!mScore.IsFinished()) mPage.DrawPointer(*mNotePicture, mPage.mPointerFraction);

    mPage.EnableClip();
    for (u32 state = 1; state <= 4; ++state)
        for (BG_StaffObject* object : mScore.mStateLists[state]) DrawObject(*object, ApproachPosition(*object));
    mPage.DisableClip();

    mTitle = mScore.mTitle;
    mAuthor = mScore.mAuthor;
    mTitle.Draw();
    mAuthor.Draw();
}
