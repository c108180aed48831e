// The piano game's play step over its lesson: the frame's animations, the
// main stage, the judging hooks that hand on to the lesson, the marks the
// lesson asks for (a result, "ups"), and the command keys.
#include <cstdio>

#include "game/GameHost.h"
#include "game/ZuveDiradGame.h"
#include "platform/AsyncKeyState.h"
#include "platform/KeyCodes.h"

void BG_ZuveDiradGame::PreUpdate(u32 elapsedMs)
{
    mResultColumn.RunInterval(elapsedMs);
    mUps.RunInterval(elapsedMs);
    for (BG_IconTextureCartoon* cartoon : {&mExplosion, &mAura, &mSpider, &mButterfly}) {
        cartoon->RunInterval(elapsedMs);
    }
}

void BG_ZuveDiradGame::StartStage7Hook()
{
    BG_StaffObjectGame::StartStage7Hook();
    mMusicBox.Reset();
}

u32 BG_ZuveDiradGame::MainStage(u32 elapsedMs)
{
    // Nothing plays while the browser is open.
    if (mLibraryOpen == 0) {
        mLesson.RunFrame(elapsedMs);
    }
    return 1;
}

BG_StaffNote* BG_ZuveDiradGame::FirstDueNote() { return mLesson.FirstDueNote(); }

BG_StaffNote* BG_ZuveDiradGame::NextDueNote() { return mLesson.NextDueNote(); }

BG_StaffNote* BG_ZuveDiradGame::DueNoteOfPitch(u32 pitch) { return mLesson.DueNoteOfPitch(pitch); }

u32 BG_ZuveDiradGame::JudgeKeys() { return mLesson.JudgeKeys(); }

u32 BG_ZuveDiradGame::ControlScore() { return mLesson.ControlScore(); }

void BG_ZuveDiradGame::PlayAutomaticNotes() { mLesson.PlayAutomaticNotes(); }

void BG_ZuveDiradGame::OnWrongKeys() { mLesson.OnWrongKeys(); }

void BG_ZuveDiradGame::MarkWrongKey(u32 key, BG_StaffNote* expected) { mLesson.MarkWrongKey(key, expected); }

void BG_ZuveDiradGame::OnSongFinished() { mLesson.OnSongFinished(); }

void BG_ZuveDiradGame::ResetPlay() { mLesson.ResetPlay(); }

BG_MusicNote* BG_ZuveDiradGame::FirstFollowingPlayNote() { return mLesson.FirstFollowingPlayNote(); }

BG_StaffObject* BG_ZuveDiradGame::FirstFollowingStaffObject() { return mLesson.FirstFollowingStaffObject(); }

BG_MusicNote* BG_ZuveDiradGame::NextNote(u32 anyNote) { return mLesson.NextNote(anyNote); }

BG_MusicNote* BG_ZuveDiradGame::PreviousNote(u32 anyNote) { return mLesson.PreviousNote(anyNote); }

void BG_ZuveDiradGame::OnNoteDone(BG_StaffNote& note)
{
    // Notes on lines and notes in spaces have pictures of their own.
    mResultColumn.AddResult(note.Line() % 2 == 1 ? 2 : 3, std::string());
    ShowRight();
}

void BG_ZuveDiradGame::ShowRight()
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", mLesson.Successes());
    mRightLabel = text;
}

void BG_ZuveDiradGame::OnEarlyRelease(BG_StaffNote& note)
{
    SetCurrentStaff();
    float position = 0.0f;
    if (PlaceStaffObject(note, position) != 0 && mCurrentNotePicture != nullptr) {
        mUps.SetPosition(mCurrentNotePicture->mX, mCurrentNotePicture->mY);
        mUps.Start();
    }
    mCurrentPage = &mStaffPage;
}

void BG_ZuveDiradGame::OnPlayReset()
{
    SetNotePictureSpeed();
    mResultColumn.Reset();
    ShowRight();
}

void BG_ZuveDiradGame::OnResultKept()
{
    ShowBestResults();
}

void BG_ZuveDiradGame::OnResultNotKept(const std::string& why)
{
    // Told once a run; later failures go to standard error only.
    if (mResultsErrorShown == 0) {
        mResultsErrorShown = 1;
        mHost.ShowMessage("ERROR WRITE RESULTS", "The result of this song could not be kept:\n" + why,
                          BG_BoxIcon::Information);
    } else {
        std::fprintf(stderr, "ERROR WRITE RESULTS: %s\n", why.c_str());
    }
}

void BG_ZuveDiradGame::ProcessKeys()
{
    BG_ScreenGame::ProcessKeys();
    if (HelpShown() != 0) {
        // The help is modal: only the note names change under it.
        return;
    }
    if (mLibraryOpen == 1) {
        ProcessLibraryKeys();
        return;
    }
    BG_Lesson& lesson = mLesson;
    const bool ctrl = AsyncKeys().ReadKey(BG_VK::Control);
    const auto pressed = [this](u32 key) { return AsyncKeyPressedOnce(key) != 0; };
    const auto chooseHand = [this, &lesson](u32 mode) {
        lesson.ChooseHand(mode);
        ShowTotal();
    };

    if (pressed('F')) {
        OpenLibrary();
    }
    if (pressed('G')) {
        OpenTextLibrary();
    }
    if (pressed(BG_VK::Up)) {
        lesson.PreviousMeasure();
    }
    if (pressed(BG_VK::Down)) {
        lesson.NextMeasure();
    }
    if (pressed(BG_VK::Home)) {
        lesson.GoToStart(ctrl);
    }
    if (pressed(BG_VK::End)) {
        lesson.GoToEnd(ctrl);
    }
    if (pressed(BG_VK::Left)) {
        lesson.GoToPreviousNote();
    }
    if (pressed(BG_VK::Right)) {
        lesson.GoToNextNote();
    }
    if (pressed(BG_VK::Return) && ctrl) {
        lesson.SetRangeStartHere();
        ShowTotal();
    }
    if (pressed(BG_VK::Back) && ctrl) {
        lesson.SetRangeEndHere();
        ShowTotal();
    }
    if (pressed(BG_VK::Space) && ctrl) {
        lesson.ClearRange();
        ShowTotal();
    }
    if (pressed('P')) {
        chooseHand(3);
    }
    if (pressed('S')) {
        chooseHand(0);
    }
    if (pressed('L')) {
        chooseHand(1);
    }
    if (pressed('R')) {
        chooseHand(2);
    }
    if (pressed('H')) {
        lesson.HideNotes();
    }
    if (pressed('V')) {
        lesson.ShowAllNotes();
    }
    for (u32 level = 0; level < kLevelCount; ++level) {
        if (pressed('1' + level)) {
            SetLevel(level);
        }
    }
    ProcessPracticeKeys();
}
