// The staff object game's own small game: once the main stage has run the
// score for a frame, stage 0 shows random notes as bursts of their note names
// on the staff, plays each, and ends the program when Up is pressed.
#include "game/StaffObjectGame.h"

#include "midi/MIDI.h"
#include "platform/KeyCodes.h"
#include "render/SharedBitmaps.h"

namespace {

constexpr u32 kTrebleFirstLine = 37;
constexpr u32 kVelocity = 64;
constexpr u32 kChannel = 0;

// Moves a colour component on by step; past 1 it wraps back by 1.
float Stepped(float component, float step)
{
    const float next = component + step;
    return next >= 1.0f ? next - 1.0f : next;
}

}  // namespace

u32 BG_StaffObjectGame::MainStage(u32 elapsedMs)
{
    CheckAnswer();
    mStaffObjectArray.RunInterval(elapsedMs);
    mNoteProcess.RunInterval(elapsedMs);
    if (mNoteProcess.mFinished == 1) {
        StartStage(0);
    }
    return 1;
}

void BG_StaffObjectGame::StartStage0Hook()
{
    for (BG_StaffObjectList& list : mStaffObjectArray.mStateLists) {
        list.RemoveAll();
    }
    const BG_StaffPage& page = *mCurrentPage;
    mNoteGenerator.SetLineRandom(page.FirstLine(), page.LastLine(), 0);
    mNoteGenerator.SetNameNoteRandom(0, 20);
    mNoteGenerator.mLeft = page.mMode == 1 ? 1 : 0;
    mNoteGenerator.Build();
}

u32 BG_StaffObjectGame::RunStage0(u32 elapsedMs)
{
    if (KeyPressedOnce(BG_VK::Up) != 0) {
        return 0;
    }
    if (mFireWork.RunInterval(elapsedMs) != 0) {
        return 1;
    }
    const BG_StaffPage& page = *mCurrentPage;
    mFireWork.mMinLife = 1000;
    mFireWork.mMaxLife = 2000;
    mFireWork.mSpread = 0.12f * (page.mWidth + page.mHeight);
    mFireWork.SetStateInterval(kParticleAppearing, 100);
    mFireWork.SetStateInterval(kParticleAlive, 1);
    mFireWork.SetStateInterval(kParticleVanishing, 200);
    mFireWork.mAccelerationY = -5e-8f;
    mFireWork.SetParticleCount(20);
    const float side = page.LineDistance();
    mParticleIcon.SetSize(side, side);
    mFireWork.SetSize(0.01f * side, 0.01f * side);

    BG_MusicNote note;
    mNoteGenerator.GenerateNote(note);
    const u32 line = note.Line();
    // A page of one staff keeps every note on it; with both staffs shown the
    // notes below the treble staff go to the bass staff, or to the other
    // staff when a line between the two is shown only there.
    const u32 left = page.mMode == 1 ? 1 : page.mMode == 2 ? 0 : line < kTrebleFirstLine ? 1 : 0;
    const float along = 0.05f * static_cast<float>(note.mSourceNote.mNote);
    if (page.PlaceObject(mFireWork, left, line, along) == 0 && page.mMode == 0) {
        page.PlaceObject(mFireWork, 1 - left, line, along);
    }
    if (BG_Bitmap* name = gSharedBitmaps.mNoteNames[line % 7]) {
        mParticleIcon.SetBitmap(name);
    }
    mFireWork.SetColor(Stepped(mFireWork.mRed, 0.22f), Stepped(mFireWork.mGreen, 0.55f),
                       Stepped(mFireWork.mBlue, 0.77f));
    mFireWork.Start();

    BG_MIDI::Output().StopPlayNote(kChannel, mLastRandomNote, kVelocity);
    BG_MIDI::Output().PlayNote(kChannel, note.mNote, kVelocity);
    mLastRandomNote = note.mNote;
    return 1;
}

void BG_StaffObjectGame::EndStage0()
{
    BG_MIDI::Output().StopPlayNote(kChannel, mLastRandomNote, kVelocity);
}

void BG_StaffObjectGame::DrawFireWork()
{
    if (StageRunning(0) != 0) {
        mFireWork.DrawParticles(mParticleIcon);
    }
}
