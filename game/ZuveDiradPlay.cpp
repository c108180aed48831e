// The piano game's play step over its parts: the frame's animations, the
// main stage, the judging hooks that hand on to the lesson, the marks the
// lesson asks the view for (a result, "ups"), and the command keys.
#include <cstdio>

#include "game/GameHost.h"
#include "game/ZuveDiradGame.h"
#include "platform/KeyCodes.h"

void BG_ZuveDiradGame::PreUpdate(u32 elapsedMs)
{
    mView.RunAnimations(elapsedMs);
    mKeyboardPanel.RunInterval(elapsedMs);
    TellPianoChange(mPianoWatch.Follow());
}

void BG_ZuveDiradGame::StartStage7Hook()
{
    BG_StaffObjectGame::StartStage7Hook();
    mMusicBox.Reset();
}

u32 BG_ZuveDiradGame::MainStage(u32 elapsedMs)
{
    // Nothing plays while the browser is open.
    if (mBrowser.mLibraryOpen == 0) {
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

void BG_ZuveDiradGame::OnNoteDone(BG_StaffNote& note) { mView.AddResult(note); }

void BG_ZuveDiradGame::OnEarlyRelease(BG_StaffNote& note) { mView.ShowEarlyRelease(note); }

void BG_ZuveDiradGame::OnPlayReset() { mView.OnPlayReset(); }

void BG_ZuveDiradGame::OnResultKept() { mBrowser.ShowBestResults(mLesson.Results()); }

void BG_ZuveDiradGame::OnPlayFinished(BG_PlaySummary& /*summary*/)
{
    mView.mEndPanel.mNextSong = mBrowser.HasSongAfter(mLesson.Book(), mLesson.Title());
}

void BG_ZuveDiradGame::OpenNextSong()
{
    if (mBrowser.SelectSongAfter(mLesson.Book(), mLesson.Title()) && LoadSongFromLibrary() == 1) {
        StartLoadedSong();
    }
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
    const auto pressed = [this](u32 key) { return KeyPressedOnce(key) != 0; };
    if (mBrowser.mLibraryOpen == 1) {
        mBrowser.ProcessKeys(pressed);
        return;
    }
    BG_Lesson& lesson = mLesson;
    const bool ctrl = KeyHeld(BG_VK::Control);
    const auto chooseHand = [this, &lesson](u32 mode) {
        lesson.ChooseHand(mode);
        mView.ShowTotal();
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
    if (pressed(BG_VK::Return)) {
        if (ctrl) {
            lesson.SetRangeStartHere();
            mView.ShowTotal();
        } else if (EndPanelShown()) {
            OpenNextSong();
        }
    }
    if (pressed(BG_VK::Back) && ctrl) {
        lesson.SetRangeEndHere();
        mView.ShowTotal();
    }
    if (pressed(BG_VK::Space) && ctrl) {
        lesson.ClearRange();
        mView.ShowTotal();
    }
    if (pressed('P')) {
        chooseHand(3);
    }
    if (pressed('S')) {
        chooseHand(0);
    }
    if (pressed('L')) {
        if (ctrl) {
            lesson.ToggleLoop();
            mView.ShowTotal();
        } else {
            chooseHand(1);
        }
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
    ProcessKeyboardKeys();
}
