#include "game/StaffObjectGame.h"

#include <GL/gl.h>

#include "midi/MIDI.h"
#include "midi/MIDIDevices.h"
#include "render/DrawRecord.h"

BG_StaffObjectGame::BG_StaffObjectGame(BG_GameHost& host, u32 levelNumber)
    : BG_LevelProcessGame(host, levelNumber), mCurrentPage(&mStaffPage)
{
    mFrameColor.SetColor(0.8f, 0.8f, 0.8f);
    mParticleIcon.SetBitmap(&mParticleTexture);
}

void BG_StaffObjectGame::Activate()
{
    BG_ScreenGame::Activate();
    BG_MIDIOutput& output = BG_MIDI::Output();
    ShowMIDIFailure(output.Open(gMIDIDevices.mOutputDevice));
    if (output.IsOpen()) {
        output.SetProgram(0, 0);
    }
}

void BG_StaffObjectGame::Deactivate()
{
    ShowMIDIFailure(BG_MIDI::Output().Close());
}

u32 BG_StaffObjectGame::CheckAnswer()
{
    const int answer = AnswerState();
    if (answer == 3) {
        StartStage(3);
    } else if (answer == -2) {
        StartStage(4);
    }
    return 1;
}

float BG_StaffObjectGame::ScorePosition(const BG_StaffObject& object)
{
    return mStepMode == 1 ? PagePosition(object) : ApproachPosition(object);
}

float BG_StaffObjectGame::ApproachPosition(const BG_StaffObject& object)
{
    switch (object.mState) {
    case kStateApproaching: return 0.0f;
    case kStateClose: return object.mPosition;
    case kStateDue:
    case kStateJustPassed: return 1.0f;
    default: return -1.0f;
    }
}

float BG_StaffObjectGame::PagePosition(const BG_StaffObject& object)
{
    const u64 span = mStaffObjectArray.mPageSpan == 0 ? 1 : mStaffObjectArray.mPageSpan;
    const u64 start = mStaffObjectArray.mTime / span * span;
    const u64 t = object.mTime;
    if (t < start || t >= start + span) {
        return -1.0f;
    }
    return static_cast<float>(static_cast<double>(t - start) / static_cast<double>(span));
}

BG_StaffNote* BG_StaffObjectGame::FirstDueNote()
{
    for (u32 state : {kStateDue, kStateClose}) {
        if (BG_StaffObject* note = mStaffObjectArray.mStateLists[state].FirstUndoneNote()) {
            return static_cast<BG_StaffNote*>(note);
        }
    }
    return nullptr;
}

BG_StaffNote* BG_StaffObjectGame::DueNoteOfPitch(u32 pitch)
{
    BG_StaffNote* note = FirstDueNote();
    return note != nullptr && note->mNote == pitch ? note : nullptr;
}

u32 BG_StaffObjectGame::RemoveFirstDueNote()
{
    BG_StaffNote* note = FirstDueNote();
    if (note == nullptr) {
        return 0;
    }
    BG_StaffObjectList& list = mStaffObjectArray.mStateLists[note->mState];
    if (list.Contains(note) == 0) {
        return 0;
    }
    list.RemoveCurrent();
    return 1;
}

u32 BG_StaffObjectGame::RemoveDueNotes()
{
    while (RemoveFirstDueNote() != 0) {
    }
    return 0;
}

u32 BG_StaffObjectGame::PlaceStaffObject(const BG_StaffObject& object)
{
    if (mCurrentNotePicture == nullptr) {
        return 0;
    }
    if (object.IsNote()) {
        float position = 0.0f;
        return PlaceStaffObject(static_cast<const BG_StaffNote&>(object), position);
    }
    const float position = ScorePosition(object);
    return mCurrentPage->PlaceObject(*mCurrentNotePicture, object.mLeft, object.Line(), position);
}

u32 BG_StaffObjectGame::PlaceStaffObject(const BG_StaffNote& note, float& position)
{
    position = ScorePosition(note);
    if (mCurrentNotePicture == nullptr) {
        return 0;
    }
    return mCurrentPage->PlaceObjectBeside(*mCurrentNotePicture, note.mLeft, note.Line(), position, note.mShifted,
                                           note.mUp);
}

void BG_StaffObjectGame::FillRect(float x0, float y0, float x1, float y1)
{
    BG_FillRect(x0, y0, x1, y1);
}

void BG_StaffObjectGame::DrawFrame()
{
    const BG_StaffPage& page = *mCurrentPage;
    const float x0 = page.mX;
    const float x1 = page.mX + page.mWidth;
    const float y0 = page.mY;
    const float y1 = page.mY + page.mHeight;
    glColor3f(mFrameColor.mRed, mFrameColor.mGreen, mFrameColor.mBlue);
    FillRect(mViewLeft, mViewBottom, x0, mViewTop);
    FillRect(x1, mViewBottom, mViewRight, mViewTop);
    FillRect(x0, y1, x1, mViewTop);
    FillRect(x0, mViewBottom, x1, y0);
    glColor3f(1.0f, 1.0f, 1.0f);
}
