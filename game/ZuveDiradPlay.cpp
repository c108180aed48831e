// The piano game's play step: the judging of the learner's keys against the
// due notes, the score's running and waiting, the notes the game plays
// itself, the results, and the command keys.
#include <cstdio>

#include "base/Error.h"
#include "game/ZuveDiradGame.h"
#include "platform/KeyCodes.h"

namespace {

BG_MusicNote* AsMusicNote(BG_StaffObject* object)
{
    return object != nullptr && object->mType == kStaffNoteType ? static_cast<BG_MusicNote*>(object) : nullptr;
}

}  // namespace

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
    if (mLibraryOpen == 1) {
        return 1;
    }
    BG_StaffObjectArray& score = mStaffObjectArray;
    if (score.mFinished == 1) {
        return 1;
    }
    if (PracticeFrame(elapsedMs) != 0) {
        return 1;
    }
    ControlScore();
    if (score.IsFinished() != 0 && mKeyboard.AnyKeyDown() == 0) {
        OnSongFinished();
        score.mFinished = 1;
        return 1;
    }
    const u32 ran = score.RunInterval(elapsedMs);
    if (ran == 0 || mStepMode == 1) {
        mWaitWatch.RunInterval(elapsedMs);
    }
    // The end of the played range is no beat of the song.
    if (score.mTime < score.EndTime()) {
        mPracticeMetronome.Follow(score.mTime);
    }
    return 1;
}

BG_StaffNote* BG_ZuveDiradGame::FirstDueNote()
{
    return static_cast<BG_StaffNote*>(mStaffObjectArray.mStateLists[kStateDue].FirstNote());
}

BG_StaffNote* BG_ZuveDiradGame::NextDueNote()
{
    return static_cast<BG_StaffNote*>(mStaffObjectArray.mStateLists[kStateDue].NextNote());
}

BG_StaffNote* BG_ZuveDiradGame::DueNoteOfPitch(u32 pitch)
{
    for (BG_StaffObject* object : mStaffObjectArray.mStateLists[kStateDue]) {
        if (object->IsNote() && static_cast<BG_StaffNote*>(object)->mNote == pitch) {
            return static_cast<BG_StaffNote*>(object);
        }
    }
    return nullptr;
}

u32 BG_ZuveDiradGame::TakeKey(u32 pitch, float position)
{
    const BG_Keyboard::KeyRecord& key = mKeyboard.Record(pitch);
    if (key.mTaken != 0) {
        // Two due notes of one pitch (the hands in unison, or a note struck
        // again while its twin is due): the held key serves both. A key held
        // past the end of its note stays that note's, unless this one ends
        // there too: the next note of its pitch waits to be struck again.
        return key.mDown != 0 && (key.mLate == 0 || position == 1.0f) ? 1 : 0;
    }
    return mKeyboard.PlayDownKey(pitch);
}

u32 BG_ZuveDiradGame::JudgeKeys()
{
    mKeyboard.UpdateKeys();
    u32 bits = 0;
    for (BG_StaffNote* n = FirstDueNote(); n != nullptr; n = NextDueNote()) {
        const float p = n->mPosition;
        const float q = n->mPreviousPosition;
        auto& note = static_cast<BG_MusicNote&>(*n);
        if (n->mAutomatic != 0) {
            if (p == 0.0f) {
                n->mKeyHeld = 1;
                bits |= kAutoNoteBegan;
            } else if (p == 1.0f) {
                n->mDone = 1;
                n->mKeyHeld = 0;
                bits |= kAutoNoteEnded;
            } else {
                bits |= kAutoNoteSounding;
            }
            continue;
        }
        if (n->mDone == 1) {
            bits |= kDoneNoteDue;
            continue;
        }
        if (p == 1.0f && note.mTie != 0) {
            n->mDone = 1;
            if (n->mFailed == 0) {
                OnNoteDone(*n);
            }
            continue;
        }
        if (TakeKey(n->mNote, p) == 1) {
            mKeyboard.SetKeyLeft(n->mNote, n->mLeft);
            mKeyboard.SetKeyFlat(n->mNote, n->mFlat);
            n->mKeyHeld = 1;
            bits |= kNotePlayed;
            n->SetVisible(1);
            if (q <= n->mHoldPosition && n->mHoldPosition < p) {
                OnHoldPointPassed(*n);
            }
            if (p == 1.0f) {
                if (q < 1.0f) {
                    n->ChangeState(kStateDue, 1.0f);
                    OnNoteHeldToEnd(*n);
                }
                mKeyboard.SetLateDownKey(n->mNote, n->mLeft);
                bits |= kKeyLate;
            }
            continue;
        }
        const u32 wasHeld = n->mKeyHeld;
        n->mKeyHeld = 0;
        if (p > n->mHoldPosition) {
            n->mDone = 1;
            if (n->mFailed == 0) {
                OnNoteDone(*n);
            }
        } else {
            if (wasHeld == 1) {
                OnEarlyRelease(*n);
            }
            bits |= kNoteWaiting;
        }
    }
    return bits;
}

u32 BG_ZuveDiradGame::ControlScore()
{
    BG_StaffObjectArray& score = mStaffObjectArray;
    const u32 bits = JudgeKeys();
    const bool automaticChange = (bits & (kAutoNoteBegan | kAutoNoteEnded)) != 0;
    if (score.mHandMode == 0) {
        if (automaticChange) {
            PlayAutomaticNotes();
        }
        score.SetStop(0);
        return 1;
    }
    if (mKeyboard.AnyWrongKeyDown() != 0) {
        OnWrongKeys();
        score.SetStop(1);
        return 2;
    }
    // In step mode the score jumps straight to where it next has to stop.
    const auto jumpTo = [&score](const BG_StaffObject& object) {
        score.SetStop(0);
        score.RunInterval(object.mTime - score.mTime);
        score.SetStop(1);
    };
    if (bits == 0) {
        if (mStepMode == 1) {
            if (BG_MusicNote* next = FirstFollowingPlayNote()) {
                jumpTo(*next);
                return 2;
            }
        }
        score.SetStop(0);
        return 0;
    }
    if ((bits & kNoteWaiting) != 0) {
        score.SetStop(1);
        return 2;
    }
    if ((bits & kNotePlayed) != 0) {
        mWaitWatch.SetStop(0);
        if (automaticChange) {
            PlayAutomaticNotes();
        }
        if (mStepMode == 1) {
            if (BG_StaffObject* next = FirstFollowingStaffObject()) {
                jumpTo(*next);
                return 2;
            }
        }
        score.SetStop(0);
        return 1;
    }
    if (automaticChange) {
        PlayAutomaticNotes();
        score.SetStop(0);
        return 1;
    }
    if ((bits & (kAutoNoteSounding | kDoneNoteDue)) != 0) {
        score.SetStop(0);
        return 1;
    }
    return 1;
}

void BG_ZuveDiradGame::PlayAutomaticNotes()
{
    for (BG_StaffNote* n = FirstDueNote(); n != nullptr; n = NextDueNote()) {
        if (n->mAutomatic == 0) {
            continue;
        }
        if (n->mPosition == 0.0f) {
            mMusicBox.SetSoundNote(*n, mAutoVelocity);
        } else if (n->mDone != 0 && static_cast<BG_MusicNote*>(n)->mTie == 0) {
            mMusicBox.StopSoundNote(*n);
        }
    }
    mMusicBox.Flush();
}

void BG_ZuveDiradGame::OnWrongKeys()
{
    for (u32 key = 0; key < 128; ++key) {
        if (mKeyboard.WrongKeyDown(key) == 0 || mKeyboard.KeyPressed(key) == 0) {
            continue;
        }
        mStatistics.AddFailure(0);
        BG_StaffNote* expected = nullptr;
        for (BG_StaffNote* n = FirstDueNote(); n != nullptr; n = NextDueNote()) {
            if (n->mDone == 0 && n->mKeyHeld == 0 && n->mFailed == 0) {
                expected = n;
                break;
            }
        }
        if (expected == nullptr) {
            const BG_StaffObjectList& due = mStaffObjectArray.mStateLists[kStateDue];
            for (auto it = due.end(); it != due.begin();) {
                BG_StaffObject* object = *--it;
                if (object->IsNote()) {
                    auto* n = static_cast<BG_StaffNote*>(object);
                    if (n->mFailed == 0 && n->mAutomatic == 0) {
                        expected = n;
                        break;
                    }
                }
            }
        }
        MarkWrongKey(key, expected);
    }
}

void BG_ZuveDiradGame::MarkWrongKey(u32 key, BG_StaffNote* expected)
{
    mKeyboard.SetFailureKey(key);
    if (expected != nullptr) {
        expected->mFailed = 1;
        expected->SetVisible(1);
    }
}

void BG_ZuveDiradGame::OnNoteDone(BG_StaffNote& note)
{
    // Notes on lines and notes in spaces have pictures of their own.
    mResultColumn.AddResult(note.Line() % 2 == 1 ? 2 : 3, std::string());
    mStatistics.Success();
    ShowRight();
}

void BG_ZuveDiradGame::ShowRight()
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", mStatistics.mSuccesses);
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

void BG_ZuveDiradGame::OnSongFinished()
{
    RecordResult();
    mMusicBox.Reset();
    // The keys still held were echoed: they are released, not only forgotten.
    mKeyboard.ResetKeys();
    mKeyboard.ClearKeys();
    mStaffObjectArray.SetStop(1);
    mWaitWatch.SetStop(1);
}

void BG_ZuveDiradGame::ResetPlay()
{
    SetNotePictureSpeed();
    mMusicBox.Reset();
    mStatistics.Reset();
    mResultColumn.Reset();
    ShowRight();
    mWaitWatch.Start();
    mWaitWatch.SetStop(1);
    mStaffObjectArray.mFinished = 0;
    mStaffObjectArray.SetStop(1);
    mPlayReset = 1;
}

namespace {

// The first object of the lists of states 2, 1 and 0 (nearest first) that
// accept takes; among the objects at its time, the first that play takes.
// A list out of time order raises error.
template <typename Accept, typename Play>
BG_StaffObject* FollowingObject(BG_StaffObjectArray& score, Accept accept, Play play, const char* error)
{
    for (u32 state : {kStateClose, kStateApproaching, kStateFar}) {
        BG_StaffObjectList& list = score.mStateLists[state];
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (!accept(**it)) {
                continue;
            }
            const u32 time = (*it)->mTime;
            for (auto same = it; same != list.end(); ++same) {
                if ((*same)->mTime < time) {
                    throw BG_Error(error);
                }
                if ((*same)->mTime > time) {
                    break;
                }
                if (play(**same)) {
                    return *same;
                }
            }
            return nullptr;
        }
    }
    return nullptr;
}

bool IsUntiedNote(const BG_StaffObject& object)
{
    return object.IsNote() && static_cast<const BG_MusicNote&>(object).mTieEnd == 0;
}

bool IsLearnersNote(const BG_StaffObject& object)
{
    return IsUntiedNote(object) && static_cast<const BG_MusicNote&>(object).mAutomatic == 0;
}

}  // namespace

BG_MusicNote* BG_ZuveDiradGame::FirstFollowingPlayNote()
{
    return AsMusicNote(FollowingObject(mStaffObjectArray, IsUntiedNote, IsLearnersNote,
                                       "BG_ZuveDiradGame::FirstFollowingPlayNote:/n following note has less time"));
}

BG_StaffObject* BG_ZuveDiradGame::FirstFollowingStaffObject()
{
    const auto stop = [](const BG_StaffObject& object) { return object.mType == kPauseType || IsUntiedNote(object); };
    return FollowingObject(mStaffObjectArray, stop, stop,
                           "BG_ZuveDiradGame::FirstFollowingStaffObject:/n following note has less time");
}

BG_MusicNote* BG_ZuveDiradGame::NextNote(u32 anyNote)
{
    for (u32 state : {kStateClose, kStateApproaching, kStateFar}) {
        for (BG_StaffObject* object : mStaffObjectArray.mStateLists[state]) {
            if (IsUntiedNote(*object) && (anyNote == 1 || static_cast<BG_MusicNote*>(object)->mAutomatic == 0)) {
                return static_cast<BG_MusicNote*>(object);
            }
        }
    }
    return nullptr;
}

BG_MusicNote* BG_ZuveDiradGame::PreviousNote(u32 anyNote)
{
    const auto wanted = [anyNote](const BG_StaffObject& object, bool mustBeDone) {
        if (!IsUntiedNote(object)) {
            return false;
        }
        const auto& note = static_cast<const BG_MusicNote&>(object);
        return (anyNote == 1 || note.mAutomatic == 0) && (!mustBeDone || note.mDone != 0);
    };
    for (u32 state : {kStateDue, kStateJustPassed, kStateGone}) {
        const BG_StaffObjectList& list = mStaffObjectArray.mStateLists[state];
        for (auto it = list.end(); it != list.begin();) {
            BG_StaffObject* object = *--it;
            if (wanted(*object, state == kStateDue)) {
                return static_cast<BG_MusicNote*>(object);
            }
        }
    }
    return nullptr;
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
    BG_StaffObjectArray& score = mStaffObjectArray;
    const bool ctrl = KeyHeld(BG_VK::Control);
    const auto pressed = [this](u32 key) { return KeyPressedOnce(key) != 0; };
    const auto chooseHand = [this, &score](u32 mode) {
        mCountInRequested = 1;
        score.SetHandMode(mode);
        ResetPlay();
        score.Start();
        ShowTotal();
    };

    if (pressed('F')) {
        OpenLibrary();
    }
    if (pressed('G')) {
        OpenTextLibrary();
    }
    if (pressed(BG_VK::Up)) {
        score.PrevTact();
        ResetPlay();
    }
    if (pressed(BG_VK::Down)) {
        score.NextTact();
        ResetPlay();
    }
    if (pressed(BG_VK::Home)) {
        mCountInRequested = 1;
        score.SetTime(ctrl ? score.StartTime() : 0);
        ResetPlay();
    }
    if (pressed(BG_VK::End)) {
        if (ctrl) {
            score.SetTime(score.EndTime());
        } else {
            score.GoToLastTact();
        }
        ResetPlay();
    }
    if (pressed(BG_VK::Left)) {
        if (BG_MusicNote* note = PreviousNote(score.mHandMode == 0 ? 1 : 0)) {
            score.SetTime(note->mTime);
        }
        ResetPlay();
    }
    if (pressed(BG_VK::Right)) {
        if (BG_MusicNote* note = NextNote(score.mHandMode == 0 ? 1 : 0)) {
            score.SetTime(note->mTime);
        }
        ResetPlay();
    }
    if (pressed(BG_VK::Return) && ctrl) {
        score.SetStartLocation(score.CurrentLocation());
        ShowTotal();
        ResetPlay();
    }
    if (pressed(BG_VK::Back) && ctrl) {
        score.SetEndLocation(score.CurrentLocation());
        ShowTotal();
        ResetPlay();
    }
    if (pressed(BG_VK::Space) && ctrl) {
        score.SetStartLocation(0);
        score.SetEndLocation(0xFFFFFFFF);
        ShowTotal();
        ResetPlay();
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
        score.HideNotes();
    }
    if (pressed('V')) {
        score.ShowAllNotes();
    }
    for (u32 level = 0; level < kLevelCount; ++level) {
        if (pressed('1' + level)) {
            SetLevel(level);
        }
    }
    ProcessPracticeKeys();
}
