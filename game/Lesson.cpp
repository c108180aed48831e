#include "game/Lesson.h"

#include <algorithm>
#include <cstdio>

#include "base/Error.h"

namespace {

BG_MusicNote* AsMusicNote(BG_StaffObject* object)
{
    return object != nullptr && object->mType == kStaffNoteType ? static_cast<BG_MusicNote*>(object) : nullptr;
}

bool IsUntiedNote(const BG_StaffObject& object)
{
    return object.IsNote() && static_cast<const BG_MusicNote&>(object).mTieEnd == 0;
}

bool IsLearnersNote(const BG_StaffObject& object)
{
    return IsUntiedNote(object) && static_cast<const BG_MusicNote&>(object).mAutomatic == 0;
}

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

const char* HandsName(u32 handMode)
{
    switch (handMode) {
    case 1: return "left";
    case 2: return "right";
    default: return "both";
    }
}

bool IsEmpty(const BG_StaffObjectArray& score)
{
    const BG_StaffObjectList& objects = score;
    return objects.begin() == objects.end();
}

}  // namespace

BG_Lesson::BG_Lesson(BG_StaffObjectArray& score, BG_Keyboard& keyboard, BG_MusicBox& musicBox,
                     BG_TimeRunObject& waitWatch, BG_LessonListener& listener, const u32& stepMode,
                     const u32& level)
    : mScore(score),
      mKeyboard(keyboard),
      mMusicBox(musicBox),
      mWaitWatch(waitWatch),
      mListener(listener),
      mStepMode(stepMode),
      mLevel(level)
{
    mStatistics.Reset();
    mEarlyKeys.fill(kNoEarlyNote);
}

void BG_Lesson::RunFrame(u32 elapsedMs)
{
    BG_StaffObjectArray& score = mScore;
    if (score.mFinished == 1) {
        return;
    }
    if (PracticeFrame(elapsedMs) != 0) {
        return;
    }
    ControlScore();
    if (score.IsFinished() != 0) {
        // A loop goes on once no note of the range is held, whatever else
        // is (the note at the range's end, due there, is past it); the rest
        // of the frame is dropped, so every pass starts on the range's first
        // millisecond.
        if (mLoop.On() != 0 && !RangeNoteHeld()) {
            EndPass();
            return;
        }
        if (mLoop.On() == 0 && mKeyboard.AnyKeyDown() == 0) {
            OnSongFinished();
            score.mFinished = 1;
            return;
        }
    }
    const u32 ran = score.RunInterval(elapsedMs);
    if (ran == 0 || mStepMode == 1) {
        const u32 before = mWaitWatch.mTime;
        mWaitWatch.RunInterval(elapsedMs);
        mTally.AddWaiting(MeasureAt(score.mTime), mWaitWatch.mTime - before);
    }
    // The end of the played range is no beat of the song.
    if (score.mTime < score.EndTime()) {
        mPracticeMetronome.Follow(score.mTime);
    }
}

void BG_Lesson::SetStateLengths(const std::array<u32, 4>& lengths)
{
    mScore.SetStateInterval(kStateApproaching, lengths[0]);
    mScore.SetStateInterval(kStateClose, lengths[1]);
    mScore.SetStateInterval(kStateDue, lengths[2]);
    mScore.SetStateInterval(kStateJustPassed, lengths[3]);
    mScore.Update();
}

BG_StaffNote* BG_Lesson::FirstDueNote()
{
    return static_cast<BG_StaffNote*>(mScore.mStateLists[kStateDue].FirstNote());
}

BG_StaffNote* BG_Lesson::NextDueNote()
{
    return static_cast<BG_StaffNote*>(mScore.mStateLists[kStateDue].NextNote());
}

BG_StaffNote* BG_Lesson::DueNoteOfPitch(u32 pitch)
{
    for (BG_StaffObject* object : mScore.mStateLists[kStateDue]) {
        if (object->IsNote() && static_cast<BG_StaffNote*>(object)->mNote == pitch) {
            return static_cast<BG_StaffNote*>(object);
        }
    }
    return nullptr;
}

u32 BG_Lesson::TakeKey(u32 pitch, float position)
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

void BG_Lesson::NoteDone(BG_StaffNote& note)
{
    note.mDone = 1;
    if (note.mFailed == 0) {
        mStatistics.Success();
        mListener.OnNoteDone(note);
    }
}

u32 BG_Lesson::JudgeKeys()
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
            NoteDone(*n);
            continue;
        }
        if (TakeKey(n->mNote, p) == 1) {
            mKeyboard.SetKeyLeft(n->mNote, n->mLeft);
            mKeyboard.SetKeyFlat(n->mNote, n->mFlat);
            n->mKeyHeld = 1;
            bits |= kNotePlayed;
            n->SetVisible(1);
            if (q <= n->mHoldPosition && n->mHoldPosition < p) {
                mListener.OnHoldPointPassed(*n);
            }
            if (p == 1.0f) {
                if (q < 1.0f) {
                    n->ChangeState(kStateDue, 1.0f);
                    mListener.OnNoteHeldToEnd(*n);
                }
                mKeyboard.SetLateDownKey(n->mNote, n->mLeft);
                bits |= kKeyLate;
            }
            continue;
        }
        const u32 wasHeld = n->mKeyHeld;
        n->mKeyHeld = 0;
        if (p > n->mHoldPosition) {
            NoteDone(*n);
        } else {
            if (wasHeld == 1) {
                mTally.AddEarly(MeasureAt(n->mTime));
                mListener.OnEarlyRelease(*n);
            }
            bits |= kNoteWaiting;
        }
    }
    TakeEarlyKeys();
    return bits;
}

void BG_Lesson::TakeEarlyKeys()
{
    for (u32 pitch = 0; pitch < mEarlyKeys.size(); ++pitch) {
        const BG_Keyboard::KeyRecord& key = mKeyboard.Record(pitch);
        u32& early = mEarlyKeys[pitch];
        // Let go before its note, it is forgotten; once the note is due, the
        // note has taken it.
        if (key.mDown == 0 || (early != kNoEarlyNote && mScore.mTime >= early)) {
            early = kNoEarlyNote;
        }
        if (key.mDown == 0 || key.mTaken != 0) {
            continue;
        }
        // Only a press inside the window: a key held into it stays wrong.
        if (early == kNoEarlyNote && key.mChanged != 0) {
            early = EarlyNoteTime(pitch);
        }
        if (early != kNoEarlyNote) {
            mKeyboard.PlayDownKey(pitch);
        }
    }
}

u32 BG_Lesson::EarlyNoteTime(u32 pitch) const
{
    const BG_StaffObjectArray& score = mScore;
    if (mEarlyKeyTolerance == 0 || score.mHandMode == 0) {
        return kNoEarlyNote;
    }
    // The nearest list that holds one of the learner's notes holds the next.
    for (u32 state : {kStateClose, kStateApproaching, kStateFar}) {
        const BG_StaffObjectList& list = score.mStateLists[state];
        auto it = std::find_if(list.begin(), list.end(), [](const BG_StaffObject* o) { return IsLearnersNote(*o); });
        if (it == list.end()) {
            continue;
        }
        const u32 next = (*it)->mTime;
        if (next <= score.mTime || next - score.mTime > EarlyWindow(next)) {
            return kNoEarlyNote;
        }
        for (; it != list.end() && (*it)->mTime == next; ++it) {
            if (IsLearnersNote(**it) && static_cast<const BG_StaffNote*>(*it)->mNote == pitch) {
                return next;
            }
        }
        return kNoEarlyNote;
    }
    return kNoEarlyNote;
}

u32 BG_Lesson::EarlyWindow(u32 next) const
{
    // The note before: the learner's latest notes struck before next, which
    // are due or past; the longest of them if they are a chord.
    bool found = false;
    u32 before = 0;
    u32 length = 0;
    for (u32 state : {kStateDue, kStateJustPassed, kStateGone}) {
        const BG_StaffObjectList& list = mScore.mStateLists[state];
        for (auto it = list.end(); it != list.begin();) {
            const BG_StaffObject& object = **--it;
            if (found && object.mTime < before) {
                break;
            }
            if (object.mTime >= next || !IsLearnersNote(object)) {
                continue;
            }
            if (!found || object.mTime > before) {
                found = true;
                before = object.mTime;
                length = object.mLife;
            } else {
                length = std::max(length, object.mLife);
            }
        }
    }
    if (!found) {
        return mEarlyKeyTolerance;
    }
    // So that in a fast run the window never reaches the note after next.
    return std::min(mEarlyKeyTolerance, std::min(next - before, length) / 2);
}

u32 BG_Lesson::ControlScore()
{
    BG_StaffObjectArray& score = mScore;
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

void BG_Lesson::PlayAutomaticNotes()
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

void BG_Lesson::OnWrongKeys()
{
    for (u32 key = 0; key < 128; ++key) {
        if (mKeyboard.WrongKeyDown(key) == 0 || mKeyboard.KeyPressed(key) == 0) {
            continue;
        }
        mStatistics.AddFailure(0);
        mTally.AddWrong(MeasureAt(NextNoteTime()));
        MarkWrongKey(key, NoteExpectedAtWrongKey());
    }
}

BG_StaffNote* BG_Lesson::NoteExpectedAtWrongKey()
{
    for (BG_StaffNote* n = FirstDueNote(); n != nullptr; n = NextDueNote()) {
        if (n->mDone == 0 && n->mKeyHeld == 0 && n->mFailed == 0) {
            return n;
        }
    }
    // Else the latest due note still open; a note held past its hold point
    // has been played right and keeps its result whatever key follows.
    const BG_StaffObjectList& due = mScore.mStateLists[kStateDue];
    for (auto it = due.end(); it != due.begin();) {
        BG_StaffObject* object = *--it;
        if (!object->IsNote()) {
            continue;
        }
        auto* n = static_cast<BG_StaffNote*>(object);
        const bool playedRight = n->mKeyHeld != 0 && n->mPosition > n->mHoldPosition;
        if (n->mFailed == 0 && n->mAutomatic == 0 && !playedRight) {
            return n;
        }
    }
    return nullptr;
}

void BG_Lesson::MarkWrongKey(u32 key, BG_StaffNote* expected)
{
    mKeyboard.SetFailureKey(key);
    if (expected != nullptr) {
        expected->mFailed = 1;
        expected->SetVisible(1);
    }
}

void BG_Lesson::OnSongFinished()
{
    // The best so far is taken before this play joins the record.
    const std::optional<BG_PracticeResult> bestBefore = BestSoFar();
    const BG_PracticeResult* recorded = nullptr;
    if (PlayCounts()) {
        recorded = RecordResult();
        RecordMeasures(0);
    }
    SummarisePlay(bestBefore, recorded);
    mMusicBox.Reset();
    // The keys still held were echoed: they are released, not only forgotten.
    mKeyboard.ResetKeys();
    mKeyboard.ClearKeys();
    mScore.SetStop(1);
    mWaitWatch.SetStop(1);
}

void BG_Lesson::ResetPlay()
{
    mMusicBox.Reset();
    mStatistics.Reset();
    mWaitWatch.Start();
    mWaitWatch.SetStop(1);
    mScore.mFinished = 0;
    mScore.SetStop(1);
    mPlayReset = 1;
    mTally.Reset(mScore.mTactCount);
    mEarlyKeys.fill(kNoEarlyNote);
    mSummary.reset();
    mListener.OnPlayReset();
}

void BG_Lesson::StartPlay()
{
    ResetPlay();
    mScore.Start();
}

BG_MusicNote* BG_Lesson::FirstFollowingPlayNote()
{
    return AsMusicNote(FollowingObject(mScore, IsUntiedNote, IsLearnersNote,
                                       "BG_ZuveDiradGame::FirstFollowingPlayNote:/n following note has less time"));
}

BG_StaffObject* BG_Lesson::FirstFollowingStaffObject()
{
    const auto stop = [](const BG_StaffObject& object) { return object.mType == kPauseType || IsUntiedNote(object); };
    return FollowingObject(mScore, stop, stop,
                           "BG_ZuveDiradGame::FirstFollowingStaffObject:/n following note has less time");
}

BG_MusicNote* BG_Lesson::NextNote(u32 anyNote)
{
    for (u32 state : {kStateClose, kStateApproaching, kStateFar}) {
        for (BG_StaffObject* object : mScore.mStateLists[state]) {
            if (IsUntiedNote(*object) && (anyNote == 1 || static_cast<BG_MusicNote*>(object)->mAutomatic == 0)) {
                return static_cast<BG_MusicNote*>(object);
            }
        }
    }
    return nullptr;
}

BG_MusicNote* BG_Lesson::PreviousNote(u32 anyNote)
{
    const auto wanted = [anyNote](const BG_StaffObject& object, bool mustBeDone) {
        if (!IsUntiedNote(object)) {
            return false;
        }
        const auto& note = static_cast<const BG_MusicNote&>(object);
        return (anyNote == 1 || note.mAutomatic == 0) && (!mustBeDone || note.mDone != 0);
    };
    for (u32 state : {kStateDue, kStateJustPassed, kStateGone}) {
        const BG_StaffObjectList& list = mScore.mStateLists[state];
        for (auto it = list.end(); it != list.begin();) {
            BG_StaffObject* object = *--it;
            if (wanted(*object, state == kStateDue)) {
                return static_cast<BG_MusicNote*>(object);
            }
        }
    }
    return nullptr;
}

void BG_Lesson::PreviousMeasure()
{
    mScore.PrevTact();
    ResetPlay();
}

void BG_Lesson::NextMeasure()
{
    mScore.NextTact();
    ResetPlay();
}

void BG_Lesson::GoToStart(bool fromRange)
{
    mCountInRequested = 1;
    mScore.SetTime(fromRange ? mScore.StartTime() : 0);
    ResetPlay();
}

void BG_Lesson::GoToEnd(bool toRange)
{
    if (toRange) {
        mScore.SetTime(mScore.EndTime());
    } else {
        mScore.GoToLastTact();
    }
    ResetPlay();
}

void BG_Lesson::GoToPreviousNote()
{
    if (BG_MusicNote* note = PreviousNote(mScore.mHandMode == 0 ? 1 : 0)) {
        mScore.SetTime(note->mTime);
    }
    ResetPlay();
}

void BG_Lesson::GoToNextNote()
{
    if (BG_MusicNote* note = NextNote(mScore.mHandMode == 0 ? 1 : 0)) {
        mScore.SetTime(note->mTime);
    }
    ResetPlay();
}

void BG_Lesson::SetRangeStartHere()
{
    mScore.SetStartLocation(mScore.CurrentLocation());
    ResetPlay();
}

void BG_Lesson::SetRangeEndHere()
{
    mScore.SetEndLocation(mScore.CurrentLocation());
    ResetPlay();
}

void BG_Lesson::ClearRange()
{
    mScore.SetStartLocation(0);
    mScore.SetEndLocation(0xFFFFFFFF);
    ResetPlay();
}

void BG_Lesson::ChooseHand(u32 mode)
{
    mCountInRequested = 1;
    mScore.SetHandMode(mode);
    StartPlay();
}

void BG_Lesson::SetSong(const std::string& book, const std::string& title)
{
    mBook = book;
    mTitle = title;
}

void BG_Lesson::ApplySongSpeed()
{
    // A new song: the loop was the last one's.
    mLoop.Stop();
    mSongCompression = mScore.mTimeCompression;
    mSpeed = BG_PracticeSpeed::kNormal;
    const u32 kept = mSpeeds.SongSpeed(mBook, mTitle);
    if (!IsEmpty(mScore) && kept != mSpeed) {
        try {
            BG_PracticeSpeed::Retime(mScore, BG_PracticeSpeed::Compression(mSongCompression, kept));
            mSpeed = kept;
        } catch (const BG_Error& error) {
            std::fprintf(stderr, "Clavorune: the song stays at its own tempo: %s\n", error.c_str());
        }
    }
}

BG_Lesson::SpeedChange BG_Lesson::ChangeSpeed(int direction)
{
    return SetSpeed(BG_PracticeSpeed::Step(mSpeed, direction));
}

BG_Lesson::SpeedChange BG_Lesson::SetSpeed(u32 next)
{
    if (IsEmpty(mScore) || next == mSpeed) {
        return SpeedChange::None;
    }
    try {
        BG_PracticeSpeed::Retime(mScore, BG_PracticeSpeed::Compression(mSongCompression, next));
    } catch (const BG_Error& error) {
        // Too slow for the song's length: it stays at the speed it has.
        std::fprintf(stderr, "Clavorune: the speed stays at %u%%: %s\n", mSpeed, error.c_str());
        return SpeedChange::Refused;
    }
    mSpeed = next;
    mSpeeds.SetSongSpeed(mBook, mTitle, next);
    mSpeedsChanged = 1;
    return SpeedChange::Changed;
}

void BG_Lesson::ToggleMetronome()
{
    mPracticeMetronome.SetOn(mPracticeMetronome.On() == 0 ? 1 : 0);
    mMetronomeChanged = 1;
    // Switched on, it ticks from where the score stands.
    mMetronomeRearm = 1;
}

bool BG_Lesson::ReadResults(std::string* why)
{
    return mResultsLog.Read(mResults, why);
}

u32 BG_Lesson::PracticeFrame(u32& elapsedMs)
{
    BG_StaffObjectArray& score = mScore;
    if (mPlayReset != 0) {
        mPlayBegin = score.mTime;
    }
    if (mPlayReset != 0 || mMetronomeRearm != 0) {
        const u64 beat = static_cast<u64>(score.mBitDuration) * score.mTimeCompression;
        mPracticeMetronome.SetBeat(static_cast<u32>(std::min<u64>(beat, 0xFFFFFFFF)), score.mTaktBitNumber);
        if (mMetronomeRearm != 0 && mCountInRequested == 0) {
            mPracticeMetronome.ArmAfter(score.mTime);
        } else {
            mPracticeMetronome.Arm(score.mTime, mCountInRequested);
        }
        mPlayReset = 0;
        mMetronomeRearm = 0;
        mCountInRequested = 0;
    }
    if (mPracticeMetronome.CountingIn() != 0) {
        elapsedMs = mPracticeMetronome.CountIn(elapsedMs);
        return mPracticeMetronome.CountingIn();
    }
    return 0;
}

bool BG_Lesson::PlayCounts() const
{
    const BG_StaffObjectArray& score = mScore;
    // Only a play through the whole played range is a result; listening is not.
    return mPlayReset == 0 && mPlayBegin <= score.StartTime() && score.mHandMode != 0 && score.mPlayableNotes != 0;
}

const BG_PracticeResult* BG_Lesson::RecordResult()
{
    const BG_StaffObjectArray& score = mScore;
    BG_PracticeResult result;
    result.mWhen = BG_ResultsLog::Now();
    result.mBook = mBook;
    result.mTitle = score.mTitle;
    result.mHands = HandsName(score.mHandMode);
    result.mLevel = mLevel + 1;
    result.mSpeed = mSpeed;
    const u32 start = score.mStartLimit.mLocation;
    const u32 end = score.mEndLimit.mLocation;
    const u64 measure = std::max<u64>(static_cast<u64>(score.mTaktBitNumber) * score.mBitDuration, 1);
    if (start == 0 && (end == 0xFFFFFFFF || end >= score.mSongEnd)) {
        result.mRange = "all";
    } else {
        const u64 last = end == 0xFFFFFFFF ? score.mSongEnd : end;
        result.mRange = std::to_string(start / measure + 1) + "-" +
                        std::to_string((std::max<u64>(last, start + 1) - 1) / measure + 1);
    }
    result.mRight = Successes();
    result.mFailures = Failures();
    result.mTotal = score.mPlayableNotes;
    result.mWaitSeconds = WatchSeconds();
    std::string why;
    if (mResultsLog.Append(result, &why)) {
        mResults.push_back(std::move(result));
        mListener.OnResultKept();
        return &mResults.back();
    }
    mListener.OnResultNotKept(why);
    return nullptr;
}

std::optional<BG_PracticeResult> BG_Lesson::BestSoFar() const
{
    if (const BG_PracticeResult* best =
            BG_BestResult(mResults, mBook, mScore.mTitle, HandsName(mScore.mHandMode))) {
        return *best;
    }
    return std::nullopt;
}

void BG_Lesson::SummarisePlay(const std::optional<BG_PracticeResult>& before, const BG_PracticeResult* recorded)
{
    const BG_StaffObjectArray& score = mScore;
    mSummary.reset();
    if (score.mHandMode == 0) {
        // Listening is no play to sum up.
        return;
    }
    BG_PlaySummary summary;
    summary.mRight = Successes();
    summary.mTotal = score.mPlayableNotes;
    summary.mFailures = Failures();
    summary.mAccuracy =
        summary.mTotal == 0 ? 0 : static_cast<u32>(std::min<u64>(100, u64{summary.mRight} * 100 / summary.mTotal));
    summary.mWaitSeconds = WatchSeconds();
    summary.mSpeed = mSpeed;
    summary.mHands = HandsName(score.mHandMode);
    summary.mRecorded = recorded != nullptr;
    // Only a play of the whole song stands as a best.
    const bool wholeSong = recorded != nullptr && recorded->mRange == "all";
    summary.mNewBest = wholeSong && (!before || BG_BetterResult(*recorded, *before));
    summary.mBest = summary.mNewBest ? std::optional<BG_PracticeResult>(*recorded) : before;
    // What this play cost, bar by bar, whether or not it was recorded.
    u32 first = 1;
    u32 last = 1;
    RangeMeasures(first, last);
    BG_MeasurePlay played;
    played.mMeasures = mTally.Measures(first - 1, last - 1);
    summary.AddLine(BG_CostliestText(played));
    mSummary = std::move(summary);
    mListener.OnPlayFinished(*mSummary);
}

u32 BG_Lesson::MeasureAt(u32 timeMs) const
{
    return static_cast<u32>(std::min<u64>(timeMs / std::max<u64>(mScore.TactTime(), 1), 0xFFFFFFFF));
}

void BG_Lesson::RangeMeasures(u32& first, u32& last) const
{
    const BG_StaffObjectArray& score = mScore;
    const u32 lastIndex = score.mTactCount == 0 ? 0 : score.mTactCount - 1;
    first = std::min(MeasureAt(score.StartTime()), lastIndex) + 1;
    last = std::min(MeasureAt(std::max(score.EndTime(), 1u) - 1), lastIndex) + 1;
}

void BG_Lesson::RecordMeasures(u32 pass)
{
    const BG_StaffObjectArray& score = mScore;
    u32 first = 1;
    u32 last = 1;
    RangeMeasures(first, last);
    BG_MeasurePlay play;
    play.mWhen = BG_ResultsLog::Now();
    play.mBook = mBook;
    play.mTitle = score.mTitle;
    play.mHands = HandsName(score.mHandMode);
    play.mSpeed = mSpeed;
    play.mPass = pass;
    play.mId = BG_MeasureLog::NewPlayId();
    play.mMeasures = mTally.Measures(first - 1, last - 1);
    mLastPlay = play;
    std::string why;
    if (mMeasureLog.Append(play, &why)) {
        mMeasurePlays.push_back(std::move(play));
        mListener.OnMeasuresKept();
        return;
    }
    mListener.OnResultNotKept(why);
}

bool BG_Lesson::ReadMeasures(std::string* why)
{
    return mMeasureLog.Read(mMeasurePlays, why);
}

void BG_Lesson::ToggleLoop()
{
    if (mLoop.On() != 0) {
        mLoop.Stop();
        Tell("Loop off");
        return;
    }
    mLoop.Start();
    mCountInRequested = 1;
    StartPlay();
    u32 first = 1;
    u32 last = 1;
    RangeMeasures(first, last);
    Tell("Loop: bars " + std::to_string(first) + "-" + std::to_string(last));
}

bool BG_Lesson::RangeNoteHeld()
{
    for (BG_StaffNote* n = FirstDueNote(); n != nullptr; n = NextDueNote()) {
        if (n->mAutomatic == 0 && n->mDone == 0 && n->mKeyHeld != 0 && n->mTime < mScore.EndTime()) {
            return true;
        }
    }
    return false;
}

u32 BG_Lesson::NextNoteTime()
{
    // The note the learner has yet to finish, failed or not: a second wrong
    // key at a failed note is still that note's measure.
    for (BG_StaffNote* n = FirstDueNote(); n != nullptr; n = NextDueNote()) {
        if (n->mAutomatic == 0 && n->mDone == 0) {
            return n->mTime;
        }
    }
    return mScore.mTime;
}

void BG_Lesson::EndPass()
{
    mLoop.CountPass();
    if (PlayCounts()) {
        RecordMeasures(mLoop.Passes());
        const u32 wrong = Failures();
        const u32 was = mSpeed;
        const u32 next = BG_PracticeLoop::LadderSpeed(was, wrong);
        if (next != was && SetSpeed(next) == SpeedChange::Changed) {
            mListener.OnSpeedChanged();
            const std::string speed = std::to_string(mSpeed) + "%";
            Tell(mSpeed > was ? "Clean pass: faster, " + speed
                              : std::to_string(wrong) + " wrong keys: slower, " + speed);
        }
    }
    // Keys still held (the note after the range) are let go, as at a
    // song's end.
    mKeyboard.ResetKeys();
    mKeyboard.ClearKeys();
    ResetPlay();
    mScore.Start();
}

BG_Lesson::TroubleChoice BG_Lesson::PracticeTrouble()
{
    BG_StaffObjectArray& score = mScore;
    if (IsEmpty(score) || !BG_HasPlays(mMeasurePlays, mBook, score.mTitle)) {
        Tell("No record of this song yet");
        return TroubleChoice::NoRecord;
    }
    // A measure the song no longer has (the file changed) is passed over.
    const std::vector<BG_MeasureCost> trouble = BG_TroubleMeasures(mMeasurePlays, mBook, score.mTitle);
    const auto worst = std::find_if(trouble.begin(), trouble.end(),
                                    [&score](const BG_MeasureCost& cost) { return cost.mMeasure <= score.mTactCount; });
    if (worst == trouble.end()) {
        Tell("No trouble bars recorded");
        return TroubleChoice::NoTrouble;
    }
    const u32 first = std::max<u32>(worst->mMeasure, 2) - 1;
    const u32 last = std::min(worst->mMeasure + 1, score.mTactCount);
    const u64 measureUnits = static_cast<u64>(score.mTaktBitNumber) * score.mBitDuration;
    score.SetEndLocation(0xFFFFFFFF);
    score.SetStartLocation(static_cast<u32>(std::min<u64>((first - 1) * measureUnits, 0xFFFFFFFF)));
    score.SetEndLocation(static_cast<u32>(std::min<u64>(last * measureUnits, 0xFFFFFFFF)));
    const u32 speed = std::min(mSpeed, BG_PracticeLoop::kTroubleSpeed);
    if (SetSpeed(speed) == SpeedChange::Changed) {
        mListener.OnSpeedChanged();
    }
    mLoop.Start();
    mCountInRequested = 1;
    StartPlay();
    Tell("Trouble: bars " + std::to_string(first) + "-" + std::to_string(last) + " at " +
         std::to_string(mSpeed) + "%");
    return TroubleChoice::Looping;
}
