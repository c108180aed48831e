// The lesson's judging without a window: songs from the text notation, the
// learner's keys pressed on the keyboard model, the game's own notes heard
// on fake MIDI devices, and what the lesson tells its listener.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/TempFolder.h"
#include "game/KeyLights.h"
#include "game/Lesson.h"
#include "midi/FakeMIDISystem.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

constexpr u32 kFrameMs = 16;
constexpr u32 kC3 = 48;
constexpr u32 kC4 = 60;
constexpr u32 kD4 = 62;
constexpr u32 kE4 = 64;

// Quarter notes at 60 beats a minute: 1000 ms each. A note of one beat
// counts as passed as soon as it is due; a longer one once its last beat
// has begun.
std::string Song(const std::string& notes)
{
    return "TITLE Lesson\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n" + notes;
}
const std::string kTwoQuarters = Song("NOTE 60 0 16 0\nNOTE 62 0 16 16\n");
const std::string kHalfAndQuarter = Song("NOTE 60 0 32 0\nNOTE 62 0 16 32\n");
const std::string kChord = Song("NOTE 60 0 16 0\nNOTE 64 0 16 0\nNOTE 62 0 16 16\n");
const std::string kTwoHands = Song("NOTE 60 0 16 0\nNOTE 48 1 16 0\nNOTE 62 0 16 16\nNOTE 50 1 16 16\n");
const std::string kUnison = Song("NOTE 60 0 16 0\nNOTE 60 1 16 0\nNOTE 60 0 16 16\nNOTE 62 0 16 32\n");
const std::string kHalfAndChord = Song("NOTE 60 0 32 0\nNOTE 62 0 16 32\nNOTE 65 0 16 32\n");
// Thirty-second notes: about 125 ms apart at this tempo.
const std::string kFastRun = Song("NOTE 60 0 2 0\nNOTE 62 0 2 2\nNOTE 64 0 2 4\nNOTE 65 0 16 6\n");
const std::string kRests = Song("NOTE 60 0 16 0\nREST RIGHT 48 16\nNOTE 62 0 16 64\n");

struct Listener : BG_LessonListener {
    void OnNoteDone(BG_StaffNote&) override { ++mDone; }
    void OnEarlyRelease(BG_StaffNote&) override { ++mEarly; }
    void OnNoteHeldToEnd(BG_StaffNote&) override { ++mHeldToEnd; }
    void OnPlayReset() override { ++mResets; }
    void OnResultKept() override { ++mKept; }
    void OnResultNotKept(const std::string& why) override { mNotKept.push_back(why); }
    void OnPlayFinished(BG_PlaySummary&) override { ++mFinished; }
    void OnMeasuresKept() override { ++mMeasuresKept; }
    void OnSpeedChanged() override { ++mSpeedChanges; }
    void OnPracticeNotice(const std::string& text) override { mNotices.push_back(text); }
    int mDone = 0;
    int mEarly = 0;
    int mHeldToEnd = 0;
    int mResets = 0;
    int mKept = 0;
    int mFinished = 0;
    std::vector<std::string> mNotKept;
    int mMeasuresKept = 0;
    int mSpeedChanges = 0;
    std::vector<std::string> mNotices;
};

// What the learner does, one step after the other.
struct Step {
    // BeforeDue: the score reaches mValue ms before the next note of pitch
    // mPitch that is not due yet, in frames of 1 ms.
    enum Kind { WaitAt, Down, Up, PastHold, Frames, Stopped, BeforeDue };
    Kind mKind;
    u32 mValue = 0;
    u32 mPitch = 0;
};

class Lesson : public ::testing::Test {
protected:
    void SetUp() override
    {
        mMIDI.mOutput.mDevices = {{"Synth", BG_MIDITechnology::SoftwareSynth}};
        BG_MIDI::Output().Open(0);
        mLesson.SetResultsLog(BG_ResultsLog(mFolder.Path() / "results.tsv"));
        mLesson.SetMeasureLog(BG_MeasureLog(mFolder.Path() / "measures.tsv"));
    }

    // The song laid out with fixed state lengths, in a hand mode, at its start.
    void Load(const std::string& text, u32 hands = 3)
    {
        BG_TextStaffObjectFile().ReadText("lesson.msc", text, mScore);
        mScore.Rebuild();
        mScore.ArrangeObjects();
        mLesson.SetStateLengths({200, 2000, 1, 2000});
        mLesson.SetSong("Book", mScore.mTitle);
        mLesson.ChooseHand(hands);
    }

    void Frame(u32 frames = 1)
    {
        for (u32 i = 0; i < frames; ++i) {
            mLesson.RunFrame(kFrameMs);
        }
    }
    template <typename Condition>
    bool RunUntil(Condition condition, u32 maxMs = 20000)
    {
        for (u32 t = 0; t <= maxMs; t += kFrameMs) {
            if (condition()) {
                return true;
            }
            Frame();
        }
        return condition();
    }
    // The due note of a pitch that is still to be played, else the last one.
    const BG_MusicNote* Due(u32 pitch)
    {
        const BG_MusicNote* last = nullptr;
        for (const BG_StaffObject* object : mScore.mStateLists[kStateDue]) {
            if (!object->IsNote()) {
                continue;
            }
            const auto* note = static_cast<const BG_MusicNote*>(object);
            if (note->mNote == pitch) {
                if (note->mDone == 0) {
                    return note;
                }
                last = note;
            }
        }
        return last;
    }
    bool WaitsAt(u32 pitch)
    {
        return RunUntil([&] { return Due(pitch) != nullptr && mScore.mStop == 1; });
    }
    bool PastHold(u32 pitch)
    {
        return RunUntil([&] {
            const BG_MusicNote* note = Due(pitch);
            return note != nullptr && note->mPosition > note->mHoldPosition;
        });
    }
    // Both hands from the start of kTwoQuarters, a jump over C4, then D4
    // played to the song's end.
    bool PlayTheLastNoteAfterAJump()
    {
        mLesson.ChooseHand(3);
        if (!WaitsAt(kC4)) {
            return false;
        }
        mLesson.GoToNextNote();
        if (!WaitsAt(kD4)) {
            return false;
        }
        mKeyboard.SetKeyDown(kD4, 100);
        const bool past = PastHold(kD4);
        mKeyboard.SetKeyUp(kD4);
        return past && RunUntil([&] { return mScore.mFinished == 1; });
    }
    // The time of the first note of that pitch that is not due yet.
    u32 NextTimeOf(u32 pitch)
    {
        for (u32 state : {kStateClose, kStateApproaching, kStateFar}) {
            for (const BG_StaffObject* object : mScore.mStateLists[state]) {
                if (object->IsNote() && static_cast<const BG_StaffNote*>(object)->mNote == pitch) {
                    return object->mTime;
                }
            }
        }
        return 0xFFFFFFFF;
    }
    void Play(const std::vector<Step>& steps)
    {
        using S = Step;
        for (const Step& step : steps) {
            switch (step.mKind) {
            case S::WaitAt: ASSERT_TRUE(WaitsAt(step.mValue)) << "waits at " << step.mValue; break;
            case S::Down: mKeyboard.SetKeyDown(step.mValue, 100); break;
            case S::Up: mKeyboard.SetKeyUp(step.mValue); break;
            case S::PastHold: ASSERT_TRUE(PastHold(step.mValue)) << "past the hold of " << step.mValue; break;
            case S::Frames: Frame(step.mValue); break;
            case S::Stopped:
                ASSERT_TRUE(RunUntil([&] { return mScore.mStop == step.mValue; }, 5000)) << "stop " << step.mValue;
                break;
            case S::BeforeDue: {
                const u32 due = NextTimeOf(step.mPitch);
                ASSERT_NE(due, 0xFFFFFFFFu);
                const u32 at = due - step.mValue;
                for (u32 ms = 0; mScore.mTime < at && ms < 10000; ++ms) {
                    mLesson.RunFrame(1);
                }
                ASSERT_EQ(mScore.mTime, at) << step.mValue << " ms before " << step.mPitch;
                break;
            }
            }
        }
    }
    // Notes struck again with the failure instrument.
    int FailureSounds()
    {
        int count = 0;
        for (u32 message : mMIDI.mOutput.Sent()) {
            count += (message & 0xFF) == (0x90 | BG_Keyboard::kFailureChannel) && ((message >> 16) & 0xFF) != 0;
        }
        return count;
    }
    // Note-on messages of the notes the game plays itself: (pitch, velocity).
    std::vector<std::pair<u32, u32>> AutomaticNotes()
    {
        std::vector<std::pair<u32, u32>> notes;
        for (u32 message : mMIDI.mOutput.Sent()) {
            const u32 velocity = (message >> 16) & 0xFF;
            if ((message & 0xFF) == (0x90 | mMusicBox.mChannel) && velocity != 0) {
                notes.emplace_back((message >> 8) & 0xFF, velocity);
            }
        }
        return notes;
    }

    FakeMIDISystem mMIDI;
    TempFolder mFolder;
    BG_StaffObjectArray mScore;
    BG_Keyboard mKeyboard;
    BG_MusicBox mMusicBox;
    BG_TimeRunObject mWatch;
    Listener mListener;
    u32 mStepMode = 0;
    u32 mLevel = 0;
    BG_Lesson mLesson{mScore, mKeyboard, mMusicBox, mWatch, mListener, mStepMode, mLevel};
};


struct JudgingCase {
    const char* mName;
    std::string mSong;
    u32 mHands;
    u32 mStepMode;
    std::vector<Step> mSteps;
    u32 mSuccesses;
    u32 mFailures;
    int mEarlyReleases;
    // Where the steps end: the score stands waiting, or the song is through.
    bool mStandsAtTheEnd;
    bool mFinished;
    std::vector<std::pair<u32, u32>> mAutomaticNotes;
};

TEST_F(Lesson, JudgesTheLearnersKeysAgainstTheDueNotes)
{
    using S = Step;
    const std::vector<JudgingCase> cases = {
        {"the right note, released after its hold point, counts once",
         kTwoQuarters, 3, 0,
         {{S::WaitAt, kC4}, {S::Down, kC4}, {S::PastHold, kC4}, {S::Up, kC4}, {S::WaitAt, kD4}},
         1, 0, 0, true, false, {}},
        {"a wrong key fails once, and the expected note then gives no result",
         kTwoQuarters, 3, 0,
         {{S::WaitAt, kC4}, {S::Down, kE4}, {S::Frames, 5}, {S::Up, kE4}, {S::Down, kC4}, {S::PastHold, kC4},
          {S::Up, kC4}, {S::WaitAt, kD4}},
         0, 1, 0, true, false, {}},
        {"a key let go before the hold point waits again, then counts",
         kHalfAndQuarter, 3, 0,
         {{S::WaitAt, kC4}, {S::Down, kC4}, {S::Frames, 10}, {S::Up, kC4}, {S::Frames, 2}, {S::Stopped, 1},
          {S::Down, kC4}, {S::PastHold, kC4}, {S::Up, kC4}, {S::WaitAt, kD4}},
         1, 0, 1, true, false, {}},
        {"a key held past its note stops the score there and counts when let go",
         kTwoQuarters, 3, 0,
         {{S::WaitAt, kC4}, {S::Down, kC4}, {S::Frames, 2}, {S::Stopped, 0}, {S::Stopped, 1}, {S::Frames, 3},
          {S::Up, kC4}, {S::Frames, 2}, {S::WaitAt, kD4}},
         1, 0, 0, true, false, {}},
        {"a chord waits for every one of its keys",
         kChord, 3, 0,
         {{S::WaitAt, kC4}, {S::Down, kC4}, {S::Frames, 5}, {S::Stopped, 1}, {S::Down, kE4}, {S::PastHold, kE4},
          {S::Up, kC4}, {S::Up, kE4}, {S::WaitAt, kD4}},
         2, 0, 0, true, false, {}},
        {"one held key serves both hands in unison, and the next note of its pitch is struck again",
         kUnison, 3, 0,
         {{S::WaitAt, kC4}, {S::Down, kC4}, {S::PastHold, kC4}, {S::Up, kC4}, {S::Frames, 2}, {S::Stopped, 0},
          {S::Stopped, 1}, {S::Down, kC4}, {S::PastHold, kC4}, {S::Up, kC4}, {S::Frames, 2}, {S::WaitAt, kD4}},
         3, 0, 0, true, false, {}},
        {"listening never waits and plays every note itself at velocity 79",
         kTwoHands, 0, 0, {},
         0, 0, 0, false, true, {{kC3, 79}, {kC4, 79}, {50, 79}, {kD4, 79}}},
        {"right hand: the left hand sounds once the right is played, and a left-hand key is wrong",
         kTwoHands, 2, 0,
         {{S::WaitAt, kC4}, {S::Down, kC3}, {S::Frames, 2}, {S::Up, kC3}, {S::Frames, 2}, {S::Down, kC4},
          {S::PastHold, kC4}, {S::Up, kC4}, {S::WaitAt, kD4}},
         0, 1, 0, true, false, {{kC3, 79}}},
        {"left hand: the right hand is the game's",
         kTwoHands, 1, 0,
         {{S::WaitAt, kC3}, {S::Down, kC3}, {S::PastHold, kC3}, {S::Up, kC3}, {S::WaitAt, 50}},
         1, 0, 0, true, false, {{kC4, 79}}},
        {"both hands played through finish the song",
         kTwoHands, 3, 0,
         {{S::WaitAt, kC4}, {S::Down, kC4}, {S::Down, kC3}, {S::PastHold, kC4}, {S::Up, kC4}, {S::Up, kC3},
          {S::WaitAt, kD4}, {S::Down, kD4}, {S::Down, 50}, {S::PastHold, kD4}, {S::Up, kD4}, {S::Up, 50}},
         4, 0, 0, false, true, {}},
        {"in step mode the score jumps over the rests to the next note",
         kRests, 3, 1,
         {{S::WaitAt, kC4}, {S::Down, kC4}, {S::PastHold, kC4}, {S::Up, kC4}, {S::Frames, 10}, {S::Stopped, 1}},
         1, 0, 0, true, false, {}},
    };
    for (const JudgingCase& c : cases) {
        SCOPED_TRACE(c.mName);
        mListener = Listener();
        mKeyboard.ResetKeys();
        mStepMode = c.mStepMode;
        Load(c.mSong, c.mHands);
        mMIDI.mOutput.ClearSent();
        ASSERT_NO_FATAL_FAILURE(Play(c.mSteps));
        if (c.mFinished) {
            ASSERT_TRUE(RunUntil([&] { return mScore.mFinished == 1; }));
        } else {
            EXPECT_EQ(mScore.mStop, c.mStandsAtTheEnd ? 1u : 0u);
        }
        if (c.mStepMode == 1) {
            EXPECT_NE(Due(kD4), nullptr) << "the rests passed in a few frames";
        }
        EXPECT_EQ(mLesson.Successes(), c.mSuccesses);
        EXPECT_EQ(mLesson.Failures(), c.mFailures);
        EXPECT_EQ(mListener.mDone, static_cast<int>(c.mSuccesses)) << "each right note is marked once";
        EXPECT_EQ(mListener.mEarly, c.mEarlyReleases);
        if (c.mHands != 3 || !c.mAutomaticNotes.empty()) {
            EXPECT_EQ(AutomaticNotes(), c.mAutomaticNotes);
        }
        mScore.Clear();
    }
}

struct EarlyKeyCase {
    std::string mName;
    std::string mSong;
    u32 mTolerance;
    std::vector<Step> mSteps;
    u32 mSuccesses;
    u32 mFailures;
};

TEST_F(Lesson, AKeyStruckJustBeforeItsNoteIsDueIsItsStrike)
{
    using S = Step;
    constexpr u32 kF4 = 65;
    const u32 tolerance = BG_Lesson::kEarlyKeyTolerance;
    // The half note C4, then D4 (alone or in a chord with F4): C4 is played
    // from the start, then D4 comes early or on time.
    const std::vector<Step> playC = {{S::WaitAt, kC4}, {S::Down, kC4}};
    const auto then = [&playC](std::vector<Step> steps) {
        steps.insert(steps.begin(), playC.begin(), playC.end());
        return steps;
    };
    const std::vector<Step> playD = {{S::PastHold, kD4}, {S::Up, kD4}, {S::Frames, 3}};
    const auto early = [&](u32 ms, bool previousKeyDown) {
        std::vector<Step> steps = then({{S::BeforeDue, ms, kD4}});
        if (!previousKeyDown) {
            steps.push_back({S::Up, kC4});
        }
        steps.push_back({S::Down, kD4});
        // Legato: C4 let go once the score stands at its end (or D4 is due).
        steps.push_back({S::Frames, 12});
        if (previousKeyDown) {
            steps.push_back({S::Up, kC4});
        }
        steps.insert(steps.end(), playD.begin(), playD.end());
        return steps;
    };
    std::vector<EarlyKeyCase> cases;
    for (const u32 ms : {0u, 16u, 100u, 150u}) {
        for (const bool down : {false, true}) {
            cases.push_back({std::to_string(ms) + " ms early" + (down ? ", C4 still down" : ""), kHalfAndQuarter,
                             tolerance, early(ms, down), 2, 0});
        }
    }
    // A wrong key: one failure; D4 is struck again once due.
    const std::vector<Step> strikeAgain = {{S::Frames, 3}, {S::Up, kC4}, {S::Up, kD4}, {S::WaitAt, kD4},
                                           {S::Down, kD4}, {S::PastHold, kD4}, {S::Up, kD4}, {S::Frames, 3}};
    const auto wrong = [&](std::vector<Step> steps) {
        steps = then(steps);
        steps.insert(steps.end(), strikeAgain.begin(), strikeAgain.end());
        return steps;
    };
    cases.push_back({"151 ms early is a wrong key", kHalfAndQuarter, tolerance,
                     wrong({{S::BeforeDue, 151, kD4}, {S::Up, kC4}, {S::Down, kD4}}), 2, 1});
    // The wrong key is counted, but C4, held past its hold point, keeps its
    // result.
    cases.push_back({"151 ms early with C4 still down: C4 keeps its result", kHalfAndQuarter, tolerance,
                     wrong({{S::BeforeDue, 151, kD4}, {S::Down, kD4}}), 2, 1});
    cases.push_back({"C4 held to its end, D4 48 ms early", kHalfAndQuarter, tolerance,
                     then({{S::BeforeDue, 48, kD4}, {S::Down, kD4}, {S::Stopped, 1}, {S::Frames, 5}, {S::Up, kC4},
                           {S::PastHold, kD4}, {S::Up, kD4}, {S::Frames, 3}}),
                     2, 0});
    cases.push_back({"let go before its note is due, the early key is forgotten", kHalfAndQuarter, tolerance,
                     then({{S::BeforeDue, 100, kD4}, {S::Up, kC4}, {S::Down, kD4}, {S::BeforeDue, 50, kD4},
                           {S::Up, kD4}, {S::WaitAt, kD4}, {S::Frames, 5}, {S::Stopped, 1}, {S::Down, kD4},
                           {S::PastHold, kD4}, {S::Up, kD4}, {S::Frames, 3}}),
                     2, 0});
    cases.push_back({"tolerance 0: 16 ms early is a wrong key as before", kHalfAndQuarter, 0,
                     wrong({{S::BeforeDue, 16, kD4}, {S::Up, kC4}, {S::Down, kD4}}), 2, 1});
    cases.push_back({"tolerance 0: C4 held to its end keeps its result, D4 48 ms early is wrong", kHalfAndQuarter, 0,
                     wrong({{S::BeforeDue, 48, kD4}, {S::Down, kD4}}), 2, 1});
    cases.push_back({"a chord struck unevenly inside the window", kHalfAndChord, tolerance,
                     then({{S::BeforeDue, 120, kD4}, {S::Up, kC4}, {S::Down, kD4}, {S::BeforeDue, 30, kF4},
                           {S::Down, kF4}, {S::PastHold, kD4}, {S::Up, kD4}, {S::Up, kF4}, {S::Frames, 3}}),
                     3, 0});
    cases.push_back({"a chord: one key early, the other after the chord is due", kHalfAndChord, tolerance,
                     then({{S::BeforeDue, 100, kD4}, {S::Up, kC4}, {S::Down, kD4}, {S::Stopped, 1}, {S::Frames, 2},
                           {S::Down, kF4}, {S::PastHold, kF4}, {S::Up, kD4}, {S::Up, kF4}, {S::Frames, 3}}),
                     3, 0});
    // About 125 ms from note to note: the window is half of that.
    const std::vector<Step> playRun = {{S::WaitAt, kD4}, {S::Down, kD4}, {S::Frames, 1}, {S::Up, kD4},
                                       {S::WaitAt, kE4}, {S::Down, kE4}, {S::Frames, 1}, {S::Up, kE4},
                                       {S::Frames, 3}};
    const auto thenRun = [&playC, &playRun](std::vector<Step> steps) {
        steps.insert(steps.begin(), playC.begin(), playC.end());
        steps.insert(steps.end(), playRun.begin(), playRun.end());
        return steps;
    };
    cases.push_back({"a fast run: 50 ms early is inside half the note before", kFastRun, tolerance,
                     then({{S::BeforeDue, 50, kD4}, {S::Down, kD4}, {S::Frames, 1}, {S::Up, kC4},
                           {S::BeforeDue, 50, kE4}, {S::Down, kE4}, {S::Frames, 1}, {S::Up, kD4},
                           {S::PastHold, kE4}, {S::Frames, 1}, {S::Up, kE4}, {S::Frames, 3}}),
                     3, 0});
    cases.push_back({"a fast run: 100 ms early is more than half the note before", kFastRun, tolerance,
                     thenRun({{S::BeforeDue, 100, kD4}, {S::Down, kD4}, {S::Frames, 2}, {S::Up, kD4},
                              {S::Up, kC4}}),
                     3, 1});
    cases.push_back({"a fast run: the note after next is wrong inside its tolerance", kFastRun, tolerance,
                     thenRun({{S::BeforeDue, 140, kE4}, {S::Down, kE4}, {S::Frames, 2}, {S::Up, kE4},
                              {S::Up, kC4}}),
                     3, 1});
    for (const EarlyKeyCase& c : cases) {
        SCOPED_TRACE(c.mName);
        mListener = Listener();
        mKeyboard.ResetKeys();
        mLesson.SetEarlyKeyTolerance(c.mTolerance);
        Load(c.mSong);
        mMIDI.mOutput.ClearSent();
        ASSERT_NO_FATAL_FAILURE(Play(c.mSteps));
        EXPECT_EQ(mLesson.Successes(), c.mSuccesses);
        EXPECT_EQ(mLesson.Failures(), c.mFailures);
        EXPECT_EQ(FailureSounds(), static_cast<int>(c.mFailures)) << "the failure sound only for wrong keys";
        EXPECT_EQ(mListener.mEarly, 0);
        mScore.Clear();
    }
}

TEST_F(Lesson, AKeyHeldPastItsNoteIsLateUntilLetGo)
{
    Load(kTwoQuarters);
    ASSERT_TRUE(WaitsAt(kC4));
    const u32 due = mScore.mTime;
    const u32 life = Due(kC4)->mLife;
    mKeyboard.SetKeyDown(kC4, 100);
    Frame(2);
    ASSERT_TRUE(RunUntil([&] { return mScore.mStop == 1; }, 5000));
    Frame(3);
    EXPECT_EQ(mScore.mTime, due + life) << "stands where the note ends, still due";
    EXPECT_EQ(mKeyboard.LateKeyDown(kC4), 1u);
    EXPECT_EQ(mListener.mHeldToEnd, 1);
    mKeyboard.SetKeyUp(kC4);
    Frame(2);
    EXPECT_EQ(mKeyboard.LateKeyDown(kC4), 0u);
    EXPECT_EQ(mLesson.Successes(), 1u);
}

TEST_F(Lesson, AWrongKeyRevealsAHiddenExpectedNoteAndFailsOncePerPress)
{
    Load(kTwoQuarters);
    mLesson.HideNotes();
    ASSERT_TRUE(WaitsAt(kC4));
    ASSERT_EQ(Due(kC4)->mVisible, 0);
    mKeyboard.SetKeyDown(kE4, 100);
    Frame(10);
    EXPECT_EQ(mLesson.Failures(), 1u) << "one failure per press, not per frame";
    EXPECT_EQ(mScore.mStop, 1u) << "nothing moves while a wrong key is held";
    EXPECT_EQ(Due(kC4)->mFailed, 1u);
    EXPECT_EQ(Due(kC4)->mVisible, 1);
    EXPECT_NE(mKeyboard.FailureVelocity(kE4), 0u) << "struck again with the failure instrument";
    mKeyboard.SetKeyUp(kE4);
    Frame();
    mKeyboard.SetKeyDown(kE4, 100);
    Frame(2);
    EXPECT_EQ(mLesson.Failures(), 2u) << "a second press is a second failure";
}

TEST_F(Lesson, ASongPlayedThroughIsRecordedOnceAndListeningIsNot)
{
    const auto playThrough = [&] {
        for (u32 pitch : {kC4, kD4}) {
            if (!WaitsAt(pitch)) {
                return false;
            }
            mKeyboard.SetKeyDown(pitch, 100);
            if (!PastHold(pitch)) {
                return false;
            }
            mKeyboard.SetKeyUp(pitch);
        }
        return RunUntil([&] { return mScore.mFinished == 1; });
    };
    Load(kTwoQuarters);
    ASSERT_TRUE(playThrough());
    Frame(10);
    EXPECT_EQ(mListener.mKept, 1);
    ASSERT_EQ(mLesson.Results().size(), 1u);
    const BG_PracticeResult& result = mLesson.Results()[0];
    EXPECT_EQ(result.mBook, "Book");
    EXPECT_EQ(result.mTitle, "Lesson");
    EXPECT_EQ(result.mHands, "both");
    EXPECT_EQ(result.mRange, "all");
    EXPECT_EQ(result.mRight, 2u);
    EXPECT_EQ(result.mTotal, 2u);

    mLesson.ChooseHand(0);
    ASSERT_TRUE(RunUntil([&] { return mScore.mFinished == 1; }));
    EXPECT_EQ(mListener.mKept, 1) << "listening is no result";

    // A jump on the way is no play of the whole range.
    ASSERT_TRUE(PlayTheLastNoteAfterAJump());
    EXPECT_EQ(mLesson.Successes(), 1u);
    EXPECT_EQ(mListener.mKept, 1);
    EXPECT_TRUE(mListener.mNotKept.empty());
}

TEST_F(Lesson, TheEndOfAPlayIsSummedUpAgainstTheBestWithTheSameHands)
{
    // Both notes right, or the first after a wrong key; the summary is the
    // listener's, lines added there stay with it.
    const auto play = [&](bool withWrongKey) {
        for (u32 pitch : {kC4, kD4}) {
            if (!WaitsAt(pitch)) {
                return false;
            }
            if (withWrongKey && pitch == kC4) {
                mKeyboard.SetKeyDown(kE4, 100);
                Frame(2);
                mKeyboard.SetKeyUp(kE4);
                Frame(2);
            }
            mKeyboard.SetKeyDown(pitch, 100);
            if (!PastHold(pitch)) {
                return false;
            }
            mKeyboard.SetKeyUp(pitch);
        }
        return RunUntil([&] { return mScore.mFinished == 1; });
    };
    struct Play {
        const char* mName;
        u32 mHands;
        bool mWrongKey;
        u32 mRight, mFailures, mAccuracy;
        bool mNewBest;
        std::string mBest;
    };
    const std::vector<Play> plays = {
        {"the first play is the best", 3, true, 1, 1, 50, true, "1/2 both hands at 100%"},
        {"a better play is a new best", 3, false, 2, 0, 100, true, "2/2 both hands at 100%"},
        {"as good again is no new best", 3, false, 2, 0, 100, false, "2/2 both hands at 100%"},
        {"a worse play leaves the best", 3, true, 1, 1, 50, false, "2/2 both hands at 100%"},
        {"one hand has a best of its own", 2, true, 1, 1, 50, true, "1/2 right hand at 100%"},
    };
    Load(kTwoQuarters);
    for (const Play& p : plays) {
        SCOPED_TRACE(p.mName);
        mLesson.ChooseHand(p.mHands);
        EXPECT_EQ(mLesson.Summary(), nullptr) << "none while playing";
        ASSERT_TRUE(play(p.mWrongKey));
        const BG_PlaySummary* summary = mLesson.Summary();
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->mRight, p.mRight);
        EXPECT_EQ(summary->mTotal, 2u);
        EXPECT_EQ(summary->mFailures, p.mFailures);
        EXPECT_EQ(summary->mAccuracy, p.mAccuracy);
        EXPECT_EQ(summary->mHands, p.mHands == 3 ? "both" : "right");
        EXPECT_TRUE(summary->mRecorded);
        EXPECT_EQ(summary->mNewBest, p.mNewBest);
        ASSERT_TRUE(summary->mBest.has_value());
        EXPECT_EQ(BG_ResultText(*summary->mBest), p.mBest);
        EXPECT_EQ(mListener.mFinished, mListener.mKept) << "told once a play, after the record";
    }
    mLesson.GoToStart(false);
    EXPECT_EQ(mLesson.Summary(), nullptr) << "play again: the panel goes";

    // A jump on the way: summed up, but no record and no best.
    ASSERT_TRUE(PlayTheLastNoteAfterAJump());
    ASSERT_NE(mLesson.Summary(), nullptr);
    EXPECT_FALSE(mLesson.Summary()->mRecorded);
    EXPECT_FALSE(mLesson.Summary()->mNewBest);
    EXPECT_EQ(BG_ResultText(*mLesson.Summary()->mBest), "2/2 both hands at 100%");

    mLesson.ChooseHand(0);
    ASSERT_TRUE(RunUntil([&] { return mScore.mFinished == 1; }));
    EXPECT_EQ(mLesson.Summary(), nullptr) << "listening is no play to sum up";
}

TEST_F(Lesson, AResultThatCannotBeWrittenIsToldToTheListener)
{
    mLesson.SetResultsLog(BG_ResultsLog(mFolder.Path() / "missing" / "folder" / "results.tsv"));
    std::filesystem::create_directories(mFolder.Path() / "missing");
    TempFolder::Write(mFolder.Path() / "missing" / "folder", "a file where the folder should be");
    Load(kTwoQuarters);
    for (u32 pitch : {kC4, kD4}) {
        ASSERT_TRUE(WaitsAt(pitch));
        mKeyboard.SetKeyDown(pitch, 100);
        ASSERT_TRUE(PastHold(pitch));
        mKeyboard.SetKeyUp(pitch);
    }
    ASSERT_TRUE(RunUntil([&] { return mScore.mFinished == 1; }));
    EXPECT_EQ(mListener.mKept, 0);
    ASSERT_EQ(mListener.mNotKept.size(), 1u);
    EXPECT_FALSE(mListener.mNotKept[0].empty());
}

TEST_F(Lesson, MovingThroughTheSongResetsPlayAndTheRangeSetsTheNotesToPlay)
{
    Load(Song("NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 16 32\nNOTE 65 0 16 48\n"
              "NOTE 60 0 16 64\nNOTE 62 0 16 80\nNOTE 64 0 16 96\nNOTE 65 0 16 112\n"));
    const u32 measure = static_cast<u32>(mScore.TactTime());
    EXPECT_EQ(mLesson.PlayableNotes(), 8u);
    const int resets = mListener.mResets;
    mLesson.NextMeasure();
    EXPECT_EQ(mScore.mTime, measure);
    EXPECT_EQ(mListener.mResets, resets + 1);
    mLesson.GoToNextNote();
    EXPECT_EQ(mScore.mTime, measure + measure / 4);
    mLesson.GoToPreviousNote();
    EXPECT_EQ(mScore.mTime, measure);
    mLesson.SetRangeStartHere();
    EXPECT_EQ(mScore.StartTime(), measure);
    EXPECT_EQ(mLesson.PlayableNotes(), 4u);
    mLesson.GoToStart(false);
    EXPECT_EQ(mScore.mTime, 0u);
    mLesson.GoToStart(true);
    EXPECT_EQ(mScore.mTime, measure);
    mLesson.ClearRange();
    EXPECT_EQ(mScore.StartTime(), 0u);
    EXPECT_EQ(mLesson.PlayableNotes(), 8u);
    EXPECT_EQ(mScore.mStop, 1u);
    EXPECT_EQ(mLesson.Successes(), 0u);
}

// Each measure of a play keeps its own wrong keys, early releases and
// waiting: measures of two beats, a half note each.
TEST_F(Lesson, APlayThroughKeepsTheMistakesOfEachMeasure)
{
    Load("TITLE Lesson\nAUTHOR Test\nBEATS_PER_MEASURE 2\nBEAT 16\nTEMPO 60\nKEY 0\n"
         "NOTE 60 0 32 0\nNOTE 62 0 32 32\nNOTE 64 0 32 64\n");
    const auto play = [&](u32 pitch) {
        mKeyboard.SetKeyDown(pitch, 100);
        ASSERT_TRUE(PastHold(pitch));
        mKeyboard.SetKeyUp(pitch);
    };
    ASSERT_TRUE(WaitsAt(kC4));
    play(kC4);
    // Measure 2: let go too early, then a second of waiting.
    ASSERT_TRUE(WaitsAt(kD4));
    mKeyboard.SetKeyDown(kD4, 100);
    Frame(3);
    mKeyboard.SetKeyUp(kD4);
    Frame(63);
    play(kD4);
    // Measure 3: a wrong key, held for a quarter of a second.
    ASSERT_TRUE(WaitsAt(kE4));
    mKeyboard.SetKeyDown(30, 100);
    Frame(16);
    mKeyboard.SetKeyUp(30);
    play(kE4);
    ASSERT_TRUE(RunUntil([&] { return mScore.mFinished == 1; }));

    const BG_MeasurePlay& last = mLesson.LastPlay();
    ASSERT_EQ(last.mMeasures.size(), 3u);
    EXPECT_EQ(last.mPass, 0u);
    EXPECT_EQ(last.mTitle, "Lesson");
    const BG_MeasureMistakes& first = last.mMeasures[0];
    const BG_MeasureMistakes& second = last.mMeasures[1];
    const BG_MeasureMistakes& third = last.mMeasures[2];
    EXPECT_EQ(std::vector<u32>({first.mMeasure, second.mMeasure, third.mMeasure}), std::vector<u32>({1, 2, 3}));
    EXPECT_EQ(std::vector<u32>({first.mWrong, second.mWrong, third.mWrong}), std::vector<u32>({0, 0, 1}));
    EXPECT_EQ(std::vector<u32>({first.mEarly, second.mEarly, third.mEarly}), std::vector<u32>({0, 1, 0}));
    EXPECT_LT(first.mWaitingMs, 4 * kFrameMs);
    EXPECT_GE(second.mWaitingMs, 63 * kFrameMs);
    EXPECT_GE(third.mWaitingMs, 16 * kFrameMs);
    EXPECT_EQ(first.mWaitingMs + second.mWaitingMs + third.mWaitingMs, mWatch.mTime)
        << "the measures share out the waiting watch";
    ASSERT_NE(mLesson.Summary(), nullptr);
    char costliest[96];
    std::snprintf(costliest, sizeof costliest, "Costliest bars: 3 (1 wrong key), 2 (1 early release, %.1f s waiting)",
                  second.mWaitingMs / 1000.0);
    EXPECT_EQ(mLesson.Summary()->mLines, std::vector<std::string>{costliest}) << "the end panel's line";
    EXPECT_EQ(mListener.mMeasuresKept, 1);
    std::vector<BG_MeasurePlay> plays;
    ASSERT_TRUE(BG_MeasureLog(mFolder.Path() / "measures.tsv").Read(plays));
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0], last);
}

// T loops the worst measure with one on either side, within the song; at
// 70 % or slower; a measure the song no longer has is passed over.
TEST_F(Lesson, TroubleLoopsTheWorstMeasureWithItsNeighboursWithinTheSong)
{
    const std::string song = Song("NOTE 60 0 64 0\nNOTE 62 0 64 64\nNOTE 64 0 64 128\nNOTE 65 0 64 192\n");
    struct Case {
        std::vector<BG_MeasureMistakes> mRecord;
        u32 mSlowerSteps;  // the speed before T, in steps below 100 %
        BG_Lesson::TroubleChoice mChoice;
        u32 mFirst;
        u32 mLast;
        u32 mSpeed;
        const char* mNotice;
    };
    const Case cases[] = {
        {{}, 0, BG_Lesson::TroubleChoice::NoRecord, 1, 4, 100, "No record of this song yet"},
        {{{1, 0, 0, 0}, {2, 0, 0, 10}}, 0, BG_Lesson::TroubleChoice::NoTrouble, 1, 4, 100,
         "No trouble bars recorded"},
        {{{1, 2, 0, 0}, {2, 1, 0, 0}}, 0, BG_Lesson::TroubleChoice::Looping, 1, 2, 70, "Trouble: bars 1-2 at 70%"},
        {{{3, 0, 1, 0}, {4, 0, 3, 0}}, 5, BG_Lesson::TroubleChoice::Looping, 3, 4, 50, "Trouble: bars 3-4 at 50%"},
        {{{9, 5, 0, 0}, {2, 1, 0, 0}}, 1, BG_Lesson::TroubleChoice::Looping, 1, 3, 70, "Trouble: bars 1-3 at 70%"},
    };
    Load(song);
    mLesson.ApplySongSpeed();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mNotice);
        const std::filesystem::path file = mFolder.Path() / (std::string(test.mNotice) + ".tsv");
        if (!test.mRecord.empty()) {
            BG_MeasurePlay play;
            play.mWhen = "2026-12-18 17:05:09";
            play.mBook = "Book";
            play.mTitle = "Lesson";
            play.mMeasures = test.mRecord;
            ASSERT_TRUE(BG_MeasureLog(file).Append(play));
        }
        mLesson.SetMeasureLog(BG_MeasureLog(file));
        ASSERT_TRUE(mLesson.ReadMeasures(nullptr));
        if (mLesson.LoopOn() != 0) {
            mLesson.ToggleLoop();
        }
        while (mLesson.Speed() < 100) {
            mLesson.ChangeSpeed(1);
        }
        for (u32 i = 0; i < test.mSlowerSteps; ++i) {
            ASSERT_EQ(mLesson.ChangeSpeed(-1), BG_Lesson::SpeedChange::Changed);
        }
        mListener.mNotices.clear();
        EXPECT_EQ(mLesson.PracticeTrouble(), test.mChoice);
        u32 first = 0;
        u32 last = 0;
        mLesson.RangeMeasures(first, last);
        EXPECT_EQ(first, test.mFirst);
        EXPECT_EQ(last, test.mLast);
        EXPECT_EQ(mLesson.Speed(), test.mSpeed);
        EXPECT_EQ(mLesson.LoopOn(), test.mChoice == BG_Lesson::TroubleChoice::Looping ? 1u : 0u);
        EXPECT_EQ(mListener.mNotices, std::vector<std::string>{test.mNotice});
        if (test.mChoice == BG_Lesson::TroubleChoice::Looping) {
            EXPECT_EQ(mScore.StartTime(), (first - 1) * mScore.TactTime()) << "on the bar line";
            EXPECT_EQ(mScore.mTime, mScore.StartTime());
        }
        mLesson.ClearRange();
    }
}

TEST(PracticeLoop, TheLadderStepsUpAfterACleanPassAndDownAfterABadOneWithinItsRange)
{
    struct Case {
        u32 mSpeed;
        u32 mWrongKeys;
        u32 mNext;
    };
    for (const Case test : {Case{70, 0, 80}, Case{90, 0, 100}, Case{100, 0, 100}, Case{100, 3, 90}, Case{70, 2, 70},
                            Case{70, 5, 60}, Case{40, 3, 40}, Case{150, 9, 150}, Case{110, 0, 110}}) {
        EXPECT_EQ(BG_PracticeLoop::LadderSpeed(test.mSpeed, test.mWrongKeys), test.mNext)
            << test.mSpeed << "% with " << test.mWrongKeys << " wrong keys";
    }
}

TEST_F(Lesson, NotesBeyondThePianosKeysArePlayedByTheGameAndNotCounted)
{
    // A piano from C4 up: the left hand's C3 and D3 are the game's.
    mScore.SetKeyRange(kC4, 127);
    Load(kTwoHands);
    EXPECT_EQ(mLesson.PlayableNotes(), 2u);
    ASSERT_TRUE(WaitsAt(kC4));
    mKeyboard.SetKeyDown(kC4, 100);
    ASSERT_TRUE(PastHold(kC4));
    mKeyboard.SetKeyUp(kC4);
    ASSERT_TRUE(WaitsAt(kD4));
    mKeyboard.SetKeyDown(kD4, 100);
    ASSERT_TRUE(PastHold(kD4));
    mKeyboard.SetKeyUp(kD4);
    ASSERT_TRUE(RunUntil([&] { return mScore.mFinished == 1; }));
    EXPECT_EQ(mLesson.Successes(), 2u);
    EXPECT_EQ(mLesson.Failures(), 0u);
    EXPECT_EQ(AutomaticNotes(), (std::vector<std::pair<u32, u32>>{{kC3, 79}, {50, 79}}));
    mScore.SetKeyRange(0, 127);
}

TEST_F(Lesson, TheKeysOnScreenLightTheDueNotesByHandHeldKeysAndAWrongKeyWhileHeld)
{
    Load(kTwoHands);
    ASSERT_TRUE(WaitsAt(kC4));
    BG_KeyLights lights = BG_LightKeys(mScore, mKeyboard);
    EXPECT_EQ(lights[kC4], BG_KeyLight::RightHand);
    EXPECT_EQ(lights[kC3], BG_KeyLight::LeftHand);
    EXPECT_EQ(lights[kD4], BG_KeyLight::None) << "not due yet";

    mKeyboard.SetKeyDown(kC4, 100);
    mKeyboard.SetKeyDown(kE4, 100);
    Frame();
    lights = BG_LightKeys(mScore, mKeyboard);
    EXPECT_EQ(lights[kC4], BG_KeyLight::Held);
    EXPECT_EQ(lights[kE4], BG_KeyLight::Wrong);
    EXPECT_EQ(lights[kC3], BG_KeyLight::LeftHand);
    mKeyboard.SetKeyUp(kE4);
    Frame();
    EXPECT_EQ(BG_LightKeys(mScore, mKeyboard)[kE4], BG_KeyLight::None) << "red until released";

    // Listening: the game's notes are not the learner's, no key is wrong.
    mKeyboard.SetKeyUp(kC4);
    mLesson.ChooseHand(0);
    Frame();
    mKeyboard.SetKeyDown(kE4, 100);
    Frame();
    lights = BG_LightKeys(mScore, mKeyboard);
    EXPECT_EQ(lights[kE4], BG_KeyLight::Held);
    EXPECT_EQ(lights[kC4], BG_KeyLight::None);
    EXPECT_EQ(lights[kC3], BG_KeyLight::None);
    mKeyboard.SetKeyUp(kE4);
}

TEST(KeyboardSpan, IsTheSongsOctavesAtLeastTwoWithTheSecondBesideTheNearerEdge)
{
    const struct {
        const char* mNotes;
        u32 mFirst;
        u32 mLast;
    } kCases[] = {
        {"", 48, 71},                                   // no notes: C3 to B4
        {"NOTE 60 0 16 0\nNOTE 67 0 16 16\n", 48, 71},  // C4-G4 begins the octave: the one below
        {"NOTE 65 0 16 0\nNOTE 71 0 16 16\n", 60, 83},  // F4-B4 ends it: the one above
        {"NOTE 43 1 16 0\nNOTE 74 0 16 16\n", 36, 83},  // G2 to D5: three octaves as they are
        {"NOTE 2 1 16 0\nNOTE 5 1 16 16\n", 0, 23},     // no octave below MIDI's first
        {"NOTE 121 0 16 0\nNOTE 126 0 16 16\n", 108, 127},  // cut at MIDI's last
    };
    for (const auto& c : kCases) {
        BG_StaffObjectArray score;
        BG_TextStaffObjectFile().ReadText("span.msc", Song(c.mNotes), score);
        score.Rebuild();
        const BG_KeySpan span = BG_KeyboardSpan(score);
        EXPECT_EQ(span.mFirst, c.mFirst) << c.mNotes;
        EXPECT_EQ(span.mLast, c.mLast) << c.mNotes;
    }
}

}  // namespace
