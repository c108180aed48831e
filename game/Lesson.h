// One lesson at the piano: the song's score as it runs against the clock,
// the learner's keys judged against the due notes once a frame, the notes
// the game plays itself through the music box, the hands, moving through
// the song, the practice speed and the metronome, the loop of the played
// range with its tempo ladder, and the counts and the record of the
// results and of the mistakes in each measure. It draws nothing and needs no window or data
// folder; what the screen shows of it, it tells its listener.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "game/LessonListener.h"
#include "game/MeasureTally.h"
#include "game/PlaySummary.h"
#include "game/PracticeLoop.h"
#include "game/PracticeMetronome.h"
#include "game/PracticeSpeed.h"
#include "midi/Metronome.h"
#include "midi/MusicBox.h"
#include "play/Keyboard.h"
#include "play/MeasureLog.h"
#include "play/MeasureTrouble.h"
#include "play/ResultsLog.h"
#include "play/Statistics.h"
#include "score/StaffObjectArray.h"
#include "time/TimeObject.h"

class BG_Lesson {
public:
    static constexpr u32 kAutoVelocity = 79;
    // How long before the next note is due its key may be struck, in ms.
    static constexpr u32 kEarlyKeyTolerance = 150;

    // JudgeKeys' result bits.
    static constexpr u32 kNotePlayed = 1;
    static constexpr u32 kNoteWaiting = 2;
    static constexpr u32 kKeyLate = 4;
    static constexpr u32 kAutoNoteBegan = 8;
    static constexpr u32 kAutoNoteEnded = 16;
    static constexpr u32 kDoneNoteDue = 32;
    static constexpr u32 kAutoNoteSounding = 64;

    // What ChangeSpeed did.
    enum class SpeedChange { None, Refused, Changed };
    // What T found.
    enum class TroubleChoice { NoRecord, NoTrouble, Looping };

    // The parts a lesson works on belong to its owner and outlive it: the
    // score, the learner's keyboard, the music box for the notes the game
    // plays, the watch of the time the score waits, the listener, and the
    // owner's step mode (1: the score jumps to the next note to play) and
    // level (for the record).
    BG_Lesson(BG_StaffObjectArray& score, BG_Keyboard& keyboard, BG_MusicBox& musicBox, BG_TimeRunObject& waitWatch,
              BG_LessonListener& listener, const u32& stepMode, const u32& level);
    BG_Lesson(const BG_Lesson&) = delete;
    BG_Lesson& operator=(const BG_Lesson&) = delete;

    // The frame's play step: the count-in, the judging, the end of the
    // played range, the score's run and the watch, the metronome.
    void RunFrame(u32 elapsedMs);

    // The judging, once a frame; answers the result bits above.
    u32 JudgeKeys();
    // 0 nothing due, 1 the score runs, 2 it stands (waiting or jumped).
    u32 ControlScore();
    void PlayAutomaticNotes();
    void OnWrongKeys();
    void MarkWrongKey(u32 key, BG_StaffNote* expected);
    // The played range is through: the record and the summary of the play,
    // the sound and the keys released, the score and the watch stopped.
    void OnSongFinished();
    // The summary of the learner's play that finished last, until play is
    // reset; none after listening. Its lines may be added to.
    BG_PlaySummary* Summary() { return mSummary ? &*mSummary : nullptr; }
    const BG_PlaySummary* Summary() const { return mSummary ? &*mSummary : nullptr; }
    // After every jump of the score and after loading a song.
    void ResetPlay();
    // ResetPlay, then the score starts from the start of the played range.
    void StartPlay();

    // The score's state lengths of states 1 to 4 (the due state is each
    // object's own life), from the layout.
    void SetStateLengths(const std::array<u32, 4>& lengths);

    // The due notes (the list of state 3), earliest first.
    BG_StaffNote* FirstDueNote();
    BG_StaffNote* NextDueNote();
    BG_StaffNote* DueNoteOfPitch(u32 pitch);
    // The next note to play, or object to stop at, in step mode.
    BG_MusicNote* FirstFollowingPlayNote();
    BG_StaffObject* FirstFollowingStaffObject();
    BG_MusicNote* NextNote(u32 anyNote);
    BG_MusicNote* PreviousNote(u32 anyNote);

    // Moving through the song, as the command keys do; each resets play.
    void PreviousMeasure();
    void NextMeasure();
    // Home: the song's start, or with fromRange the played range's start.
    void GoToStart(bool fromRange);
    // End: the last measure, or with toRange the played range's end.
    void GoToEnd(bool toRange);
    void GoToPreviousNote();
    void GoToNextNote();
    // The played range begins or ends where the score stands, or is the
    // whole song again.
    void SetRangeStartHere();
    void SetRangeEndHere();
    void ClearRange();
    // 0 listen, 1 left hand, 2 right hand, 3 both; play starts again.
    void ChooseHand(u32 mode);
    void HideNotes() { mScore.HideNotes(); }
    // A key of the next note's pitch struck up to ms before that note is due
    // (never more than half the note before it) is taken as its strike once
    // the note is due; 0: a key counts only when its note is due.
    void SetEarlyKeyTolerance(u32 ms) { mEarlyKeyTolerance = ms; }
    u32 EarlyKeyTolerance() const { return mEarlyKeyTolerance; }
    void ShowAllNotes() { mScore.ShowAllNotes(); }

    // The song's book and title, for its kept speed and for the record.
    void SetSong(const std::string& book, const std::string& title);
    const std::string& Book() const { return mBook; }
    const std::string& Title() const { return mTitle; }
    // After a song is loaded: its kept speed applied to the song's tempo.
    void ApplySongSpeed();
    // One step slower (-1) or faster (1). Refused when the song would not
    // fit in time at that speed; then the score is as it was.
    SpeedChange ChangeSpeed(int direction);
    // The same to a speed of the steps.
    SpeedChange SetSpeed(u32 percent);
    void ToggleMetronome();
    // The metronome's sound goes to an output opened again.
    void RearmMetronome() { mMetronomeRearm = 1; }

    // The played range loops (Ctrl+L): switched on, play starts again from
    // the range's start; at its end the score goes back there and counts a
    // pass. Switched off, the play goes on to the end.
    void ToggleLoop();
    u32 LoopOn() const { return mLoop.On(); }
    u32 LoopPasses() const { return mLoop.Passes(); }
    // T: the played range becomes the song's worst measure of its recorded
    // plays with one measure either side, looped at 70 % (or slower when
    // the speed is already lower). Without a record, or with no trouble in
    // it, nothing changes; the listener is told either way.
    TroubleChoice PracticeTrouble();
    // The first and last measure of the played range, counted from 1.
    void RangeMeasures(u32& first, u32& last) const;
    // The measures of the last play or pass that counted.
    const BG_MeasurePlay& LastPlay() const { return mLastPlay; }

    // The stored practice choices, read at start and written at closing
    // when the learner changed them.
    BG_PracticeSpeed& Speeds() { return mSpeeds; }
    void SetMetronomeOn(u32 on) { mPracticeMetronome.SetOn(on); }
    u32 SpeedsChanged() const { return mSpeedsChanged; }
    u32 MetronomeChanged() const { return mMetronomeChanged; }
    // The record of results, read once at start; false with the reason.
    bool ReadResults(std::string* why);
    void SetResultsLog(BG_ResultsLog log) { mResultsLog = std::move(log); }
    const std::vector<BG_PracticeResult>& Results() const { return mResults; }
    // The record of measures, read once at start; false with the reason.
    bool ReadMeasures(std::string* why);
    void SetMeasureLog(BG_MeasureLog log) { mMeasureLog = std::move(log); }
    const std::vector<BG_MeasurePlay>& MeasurePlays() const { return mMeasurePlays; }

    const BG_StaffObjectArray& Score() const { return mScore; }
    const BG_Keyboard& Keyboard() const { return mKeyboard; }
    u32 PlayableNotes() const { return mScore.mPlayableNotes; }
    u32 Successes() const { return static_cast<u32>(mStatistics.mSuccesses); }
    u32 Failures() const { return static_cast<u32>(mStatistics.mFailures); }
    double WatchSeconds() const { return mWaitWatch.mTime / 1000.0; }
    u32 Speed() const { return mSpeed; }
    u32 MetronomeOn() const { return mPracticeMetronome.On(); }
    u32 CountingIn() const { return mPracticeMetronome.CountingIn(); }

    // Failures of kind 0 are wrong keys.
    BG_StatisticsArray mStatistics{2, 1};
    u32 mAutoVelocity = kAutoVelocity;
    // Built but never started: the practice metronome strikes it.
    BG_Metronome mMetronome{1000};

private:
    // The key takes the due note at that position: a held key serves every
    // due note of its pitch in the frame.
    u32 TakeKey(u32 pitch, float position);
    void NoteDone(BG_StaffNote& note);
    // Keys struck for the next note inside its early window are taken while
    // held, so they are neither wrong nor hold the score; the note takes them
    // itself once due. One let go before that is forgotten.
    void TakeEarlyKeys();
    // The due time of the learner's next note when it has that pitch and the
    // score stands inside its early window; else kNoEarlyNote.
    u32 EarlyNoteTime(u32 pitch) const;
    // The early window of the learner's notes due at time next: the
    // tolerance, at most half the note before them.
    u32 EarlyWindow(u32 next) const;
    // The due note a wrong key is counted against, or null.
    BG_StaffNote* NoteExpectedAtWrongKey();
    // At the start of a frame: answers 1 while a count-in holds the score;
    // what is left of the frame after it is in elapsedMs.
    u32 PracticeFrame(u32& elapsedMs);
    // Whether the play under way went through the played range from its
    // start without a jump, with the learner playing: a result.
    bool PlayCounts() const;
    // The result appended to the record, or null when it could not be
    // written.
    const BG_PracticeResult* RecordResult();
    // The best whole play of the song with the hands of the play under way.
    std::optional<BG_PracticeResult> BestSoFar() const;
    // The summary of the play just through, against the best before it;
    // recorded is its result in the record, if it went there.
    void SummarisePlay(const std::optional<BG_PracticeResult>& before, const BG_PracticeResult* recorded);
    // The measures of the play under way into the record; pass 0 for a
    // play through, else the loop's pass.
    void RecordMeasures(u32 pass);
    // The end of the played range while it loops: the pass counted and
    // recorded, the ladder's step, and the score back at the range's start.
    void EndPass();
    // Whether a due note of the played range is still held.
    bool RangeNoteHeld();
    // The time of the first due note the learner has not finished, else
    // the score's time.
    u32 NextNoteTime();
    // The measure (from 0) of a time of the score.
    u32 MeasureAt(u32 timeMs) const;
    void Tell(const std::string& notice) { mListener.OnPracticeNotice(notice); }

    BG_StaffObjectArray& mScore;
    BG_Keyboard& mKeyboard;
    BG_MusicBox& mMusicBox;
    BG_TimeRunObject& mWaitWatch;
    BG_LessonListener& mListener;
    const u32& mStepMode;
    const u32& mLevel;

    std::string mBook;
    std::string mTitle;
    BG_PracticeSpeed mSpeeds;
    u32 mSpeed = BG_PracticeSpeed::kNormal;
    u32 mSongCompression = 1;  // the song's own tempo
    u32 mSpeedsChanged = 0;
    u32 mMetronomeChanged = 0;
    BG_PracticeMetronome mPracticeMetronome{mMetronome};
    // Set by every jump of the score: the next frame takes the place the
    // play begins at, and sets the metronome there.
    u32 mPlayReset = 1;
    u32 mMetronomeRearm = 0;
    u32 mCountInRequested = 0;
    u32 mPlayBegin = 0;
    BG_ResultsLog mResultsLog;
    std::vector<BG_PracticeResult> mResults;
    std::optional<BG_PlaySummary> mSummary;
    BG_MeasureTally mTally;
    BG_PracticeLoop mLoop;
    BG_MeasureLog mMeasureLog;
    std::vector<BG_MeasurePlay> mMeasurePlays;
    BG_MeasurePlay mLastPlay;
    static constexpr u32 kNoEarlyNote = 0xFFFFFFFF;
    u32 mEarlyKeyTolerance = kEarlyKeyTolerance;
    // By pitch: the due time of the note a held key was struck early for.
    std::array<u32, 128> mEarlyKeys;
};
