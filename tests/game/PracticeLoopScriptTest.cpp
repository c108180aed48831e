// The loop of the played range (Ctrl+L), its tempo ladder, T and the record
// of measures, through the scripted driver on a song of our own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/ScriptRun.h"
#include "common/ScriptSession.h"
#include "common/ScriptWorkFolder.h"
#include "common/TempFolder.h"
#include "game/PracticeSpeed.h"
#include "play/MeasureLog.h"
#include "play/ResultsLog.h"
#include "score/StaffObjectArray.h"
#include "songfile/TextStaffObjectFile.h"

namespace fs = std::filesystem;

namespace {

constexpr u32 kMeasures = 8;
constexpr u32 kMeasureUnits = 64;  // 4/4 in quarters of 16 units

// Eight measures of four quarters in the right hand, every note of its own
// pitch, quick enough that many passes take little time.
std::string SongText()
{
    std::string text = "TITLE Loop Song\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 240\nKEY 0\n";
    for (u32 note = 0; note < 4 * kMeasures; ++note) {
        text += "NOTE " + std::to_string(55 + note) + " 0 16 " + std::to_string(16 * note) + "\n";
    }
    return text;
}

// The song's own milliseconds per unit, as the game reads it.
u32 SongCompression()
{
    BG_StaffObjectArray score;
    BG_TextStaffObjectFile reader;
    reader.ReadText("song.msc", SongText().c_str(), score);
    return score.mTimeCompression;
}

u32 MeasureMs(u32 speed)
{
    return kMeasureUnits * BG_PracticeSpeed::Compression(SongCompression(), speed);
}

// A player for a running driver: every due note of the learner struck and
// let go past its hold point, as a perfect player does; wrongKeys(state)
// may ask for that many wrong keys (a pitch the song does not have) first.
class Player {
public:
    explicit Player(BG_ScriptSession& session) : mSession(session) {}

    // Plays frame by frame from state until done(state) holds or the frames
    // run out; answers the last state (null when the driver stopped).
    nlohmann::json PlayUntil(nlohmann::json state, const std::function<bool(const nlohmann::json&)>& done,
                             const std::function<u32(const nlohmann::json&)>& wrongKeys, long frames = 20000)
    {
        for (long frame = 0; frame < frames && state.is_object() && !done(state); ++frame) {
            for (u32 wrong = wrongKeys(state); wrong > 0; --wrong) {
                mSession.Send("on 30");
                mSession.Send("frames 1");
                mSession.Send("off 30");
                mSession.Send("frames 1");
            }
            std::set<int> releasing;
            for (const nlohmann::json& note : state["due"]) {
                const int pitch = note["pitch"];
                if (mHeld.count(pitch) != 0 && note["pos"].get<double>() > note["hold"].get<double>()) {
                    releasing.insert(pitch);
                }
            }
            for (int pitch : releasing) {
                mSession.Send("off " + std::to_string(pitch));
                mHeld.erase(pitch);
            }
            for (const nlohmann::json& note : state["due"]) {
                const int pitch = note["pitch"];
                if (!note["automatic"].get<bool>() && !note["done"].get<bool>() && mHeld.count(pitch) == 0 &&
                    releasing.count(pitch) == 0 && note["pos"].get<double>() <= note["hold"].get<double>()) {
                    mSession.Send("on " + std::to_string(pitch) + " 90");
                    mHeld.insert(pitch);
                }
            }
            mSession.Send("frames 1");
            state = mSession.State();
        }
        return state;
    }

private:
    BG_ScriptSession& mSession;
    std::set<int> mHeld;
};

// No wrong key at all.
u32 Clean(const nlohmann::json&) { return 0; }

// Wrong keys before the first note of a measure (counted from 1), once.
class WrongInMeasure {
public:
    WrongInMeasure(u32 measure, u32 measureMs, u32 count) : mMeasure(measure), mMeasureMs(measureMs), mCount(count) {}
    u32 operator()(const nlohmann::json& state)
    {
        for (const nlohmann::json& note : state["due"]) {
            if (mDone == 0 && note["time"].get<u32>() == (mMeasure - 1) * mMeasureMs && !note["held"].get<bool>()) {
                mDone = 1;
                return mCount;
            }
        }
        return 0;
    }

private:
    u32 mMeasure;
    u32 mMeasureMs;
    u32 mCount;
    u32 mDone = 0;
};

class PracticeLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        mWork = mFolder.Path() / "work";
        mSongPath = BG_MakeScriptWorkFolder(mWork, SongText().c_str());
    }

    std::unique_ptr<BG_ScriptSession> Session(u32 frameMs = 16)
    {
        return std::make_unique<BG_ScriptSession>(
            mRunner.ConfigFolder(),
            std::vector<std::string>{"--size", "320x180", "--frame-ms", std::to_string(frameMs), "--song", mSongPath},
            mWork);
    }

    // The played range becomes measures 2 to 4 and loops.
    static void LoopMeasuresTwoToFour(BG_ScriptSession& session)
    {
        session.Send("press Home");
        session.Send("press Down");
        session.Send("press Ctrl+Return");
        for (int i = 0; i < 3; ++i) {
            session.Send("press Down");
        }
        session.Send("press Ctrl+Backspace");
        session.Send("press Ctrl+L");
    }

    fs::path MeasuresFile() const { return mRunner.DataFolder() / "Tarnwickhold/Clavorune/measures.tsv"; }
    std::vector<BG_MeasurePlay> RecordedPlays() const
    {
        std::vector<BG_MeasurePlay> plays;
        EXPECT_TRUE(BG_MeasureLog(MeasuresFile()).Read(plays));
        return plays;
    }

    TempFolder mFolder;
    fs::path mWork;
    std::string mSongPath;
    BG_ScriptRunner mRunner;
};

// Listening (nothing judged, so the ladder leaves the speed alone), ten
// passes at each speed, with a frame length that never lands on the end:
// every pass runs to the range's last millisecond and starts again on its
// first, which stay on the bar lines of measures 2 and 5.
TEST_F(PracticeLoop, AThreeMeasureLoopStartsEveryPassOnTheSameMillisecondAtEverySpeed)
{
    struct Speed {
        u32 mPercent;
        u32 mSteps;  // up from the slowest (the speed is kept from run to run)
    };
    for (const Speed speed : {Speed{50, 1}, Speed{100, 6}, Speed{150, 11}}) {
        SCOPED_TRACE(speed.mPercent);
        auto session = Session(37);
        for (u32 i = 0; i < 6; ++i) {
            session->Send("press -");
        }
        for (u32 i = 0; i < speed.mSteps; ++i) {
            session->Send("press =");
        }
        // The range is set while the score waits on the bar lines.
        LoopMeasuresTwoToFour(*session);
        session->Send("press S");
        nlohmann::json state = session->State();
        ASSERT_TRUE(state.is_object()) << session->Errors();
        const u32 measure = MeasureMs(speed.mPercent);
        ASSERT_EQ(state["speed"], speed.mPercent);
        ASSERT_EQ(state["loop"], true);
        ASSERT_EQ(state["start"], measure);
        ASSERT_EQ(state["end"], 4 * measure);
        EXPECT_EQ(state["notice"], "Loop: bars 2-4");
        EXPECT_EQ(state["hand"], 0);
        std::vector<u32> passStarts;
        std::vector<u32> passEnds;
        u32 latest = 0;
        for (long frame = 0; frame < 20000 && state["passes"].get<u32>() < 10; ++frame) {
            session->Send("frames 1");
            const nlohmann::json next = session->State();
            ASSERT_TRUE(next.is_object()) << session->Errors();
            if (next["passes"] != state["passes"]) {
                passStarts.push_back(next["time"]);
                passEnds.push_back(latest);
            }
            latest = next["time"];
            state = next;
        }
        ASSERT_EQ(state["passes"], 10);
        EXPECT_EQ(passStarts, std::vector<u32>(10, measure));
        EXPECT_EQ(passEnds, std::vector<u32>(10, 4 * measure));
        EXPECT_EQ(state["speed"], speed.mPercent);
        EXPECT_EQ(state["start"], measure);
        EXPECT_EQ(state["end"], 4 * measure);
        EXPECT_EQ(state["finished"], false);
        EXPECT_EQ(session->Finish(), 0) << session->Errors();
    }
    EXPECT_FALSE(fs::exists(MeasuresFile())) << "listening records nothing";
}

// From 70 %: three clean passes climb to 100 %, a clean one there stays, a
// pass with three wrong keys steps down, one with two stays; each change is
// told on screen. Each pass
// starts on the range's first millisecond at its own speed and goes to
// the record of measures; none is a whole-song result.
TEST_F(PracticeLoop, TheLadderClimbsAfterCleanPassesAndStepsDownAfterABadOne)
{
    auto session = Session();
    for (int i = 0; i < 3; ++i) {
        session->Send("press -");
    }
    session->Send("press P");
    LoopMeasuresTwoToFour(*session);
    nlohmann::json state = session->State();
    ASSERT_TRUE(state.is_object()) << session->Errors();
    ASSERT_EQ(state["speed"], 70);
    struct Pass {
        u32 mWrongKeys;
        u32 mSpeedAfter;
        const char* mNotice;
    };
    const Pass passes[] = {{0, 80, "Clean pass: faster, 80%"}, {0, 90, "Clean pass: faster, 90%"},
                           {0, 100, "Clean pass: faster, 100%"}, {0, 100, ""},
                           {3, 90, "3 wrong keys: slower, 90%"}, {2, 90, ""}};
    Player player(*session);
    u32 played = 0;
    for (const Pass& pass : passes) {
        SCOPED_TRACE(played);
        const u32 speed = state["speed"];
        ASSERT_EQ(state["start"], MeasureMs(speed));
        WrongInMeasure wrong(2, MeasureMs(speed), pass.mWrongKeys);
        state = player.PlayUntil(
            state, [played](const nlohmann::json& s) { return s["passes"].get<u32>() > played; }, std::ref(wrong));
        ASSERT_TRUE(state.is_object()) << session->Errors();
        ++played;
        EXPECT_EQ(state["passes"], played);
        EXPECT_EQ(state["speed"], pass.mSpeedAfter);
        if (*pass.mNotice != '\0') {
            EXPECT_EQ(state["notice"], pass.mNotice);
        }
        EXPECT_EQ(state["time"], MeasureMs(pass.mSpeedAfter)) << "the next pass starts on the bar line";
        EXPECT_EQ(state["end"], 4 * MeasureMs(pass.mSpeedAfter));
    }
    EXPECT_EQ(session->Finish(), 0) << session->Errors();

    const std::vector<BG_MeasurePlay> plays = RecordedPlays();
    ASSERT_EQ(plays.size(), std::size(passes));
    const u32 speeds[] = {70, 80, 90, 100, 100, 90};
    for (u32 i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plays[i].mTitle, "Loop Song");
        EXPECT_EQ(plays[i].mPass, i + 1);
        EXPECT_EQ(plays[i].mSpeed, speeds[i]);
        ASSERT_EQ(plays[i].mMeasures.size(), 3u);
        EXPECT_EQ(plays[i].mMeasures[0].mMeasure, 2u);
        EXPECT_EQ(plays[i].mMeasures[0].mWrong, passes[i].mWrongKeys);
        EXPECT_EQ(plays[i].mMeasures[1].mWrong + plays[i].mMeasures[2].mWrong, 0u);
    }
    EXPECT_FALSE(fs::exists(mRunner.ResultsFile())) << "a loop records no whole-song result";
}

// T without a record says so and changes nothing; after a play with
// mistakes only in measure 5 (which the end panel names) it loops measures
// 4 to 6 at 70 %, and the browser names measure 5 beside the song.
TEST_F(PracticeLoop, AfterMistakesOnlyInMeasureFiveTLoopsMeasuresFourToSix)
{
    BG_ScriptSession session(mRunner.ConfigFolder(), {"--size", "320x180"}, mWork);
    session.Send("press F");
    session.Send("press Return");
    session.Send("press Return");
    session.Send("press T");
    nlohmann::json state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    ASSERT_EQ(state["song"], "Loop Song");
    EXPECT_EQ(state["notice"], "No record of this song yet");
    EXPECT_EQ(state["loop"], false);
    EXPECT_EQ(state["start"], 0);

    Player player(session);
    WrongInMeasure wrong(5, MeasureMs(100), 2);
    state = player.PlayUntil(
        state, [](const nlohmann::json& s) { return s["finished"].get<bool>(); }, std::ref(wrong));
    ASSERT_TRUE(state.is_object()) << session.Errors();
    ASSERT_EQ(state["finished"], true);
    EXPECT_EQ(state["failures"], 2);
    ASSERT_TRUE(state["panel"].is_object()) << state;
    EXPECT_EQ(state["panel"]["lines"], nlohmann::json::array({"Costliest bar: 5 (2 wrong keys)"}));
    const std::vector<BG_MeasurePlay> plays = RecordedPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].mPass, 0u);
    ASSERT_EQ(plays[0].mMeasures.size(), kMeasures);
    for (const BG_MeasureMistakes& measure : plays[0].mMeasures) {
        EXPECT_EQ(measure.mWrong, measure.mMeasure == 5 ? 2u : 0u) << measure.mMeasure;
    }

    session.Send("press F");
    state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_EQ(state["notes"], nlohmann::json::array({"best 31/32 both hands at 100%   trouble: bar 5"}));
    session.Send("press Escape");
    session.Send("press T");
    state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_EQ(state["loop"], true);
    EXPECT_EQ(state["passes"], 0);
    EXPECT_EQ(state["speed"], 70);
    EXPECT_EQ(state["start"], 3 * MeasureMs(70));
    EXPECT_EQ(state["end"], 6 * MeasureMs(70));
    EXPECT_EQ(state["notice"], "Trouble: bars 4-6 at 70%");
    EXPECT_EQ(state["finished"], false);
    EXPECT_EQ(state["total"], "12");
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

// While the computer keyboard plays (Tab), T is the note G4 and no command;
// Ctrl+L still loops.
TEST_F(PracticeLoop, WithTheComputerKeyboardPlayingTIsANoteAndCtrlLStillLoops)
{
    auto session = Session();
    session->Send("press Tab");
    session->Send("frames 1");
    nlohmann::json state = session->State();
    ASSERT_TRUE(state.is_object()) << session->Errors();
    ASSERT_EQ(state["computer_piano"], true);
    session->Send("press T");
    state = session->State();
    ASSERT_TRUE(state.is_object()) << session->Errors();
    bool struck = false;
    for (const nlohmann::json& message : state["midi"]) {
        struck = struck || ((message[0].get<u32>() & 0xF0) == 0x90 && message[1] == 67 && message[2] != 0);
    }
    EXPECT_TRUE(struck) << state["midi"];
    EXPECT_EQ(state["loop"], false);
    EXPECT_EQ(state["notice"], "");
    session->Send("press Ctrl+L");
    state = session->State();
    ASSERT_TRUE(state.is_object()) << session->Errors();
    EXPECT_EQ(state["loop"], true);
    EXPECT_EQ(state["notice"], "Loop: bars 1-8");
    EXPECT_EQ(session->Finish(), 0) << session->Errors();
}

// Two drivers loop the same song at once beside a record whose last line a
// crash cut short: each pass of both is read back whole, the torn line is
// passed over, and the plays of the first start are still there.
TEST_F(PracticeLoop, TheRecordOfMeasuresSurvivesATornLineAndTwoPlayersAtOnce)
{
    BG_MeasurePlay earlier;
    earlier.mWhen = "2026-12-18 17:05:09";
    earlier.mTitle = "Loop Song";
    earlier.mId = BG_MeasureLog::NewPlayId();
    earlier.mMeasures = {{5, 1, 0, 0}};
    ASSERT_TRUE(BG_MeasureLog(MeasuresFile()).Append(earlier));
    std::ofstream(MeasuresFile(), std::ios::app) << "2026-12-18 17:06:00\t\tLoop Song\tboth\t100\t0\t5\t9";

    constexpr u32 kPasses = 4;
    // Both programs start before the threads that play them: nothing forks
    // while another thread runs.
    std::unique_ptr<BG_ScriptSession> sessions[] = {Session(), Session()};
    std::vector<std::string> errors(2);
    const auto play = [&](u32 player) {
        BG_ScriptSession& session = *sessions[player];
        session.Send("press P");
        LoopMeasuresTwoToFour(session);
        Player perfect(session);
        const nlohmann::json state = perfect.PlayUntil(
            session.State(), [](const nlohmann::json& s) { return s["passes"].get<u32>() >= kPasses; }, Clean);
        const int status = session.Finish();
        if (!state.is_object() || state["passes"] != kPasses || status != 0) {
            errors[player] = "player " + std::to_string(player) + " (exit " + std::to_string(status) +
                             "): " + state.dump() + session.Errors();
        }
    };
    std::thread first(play, 0);
    std::thread second(play, 1);
    first.join();
    second.join();
    EXPECT_EQ(errors, std::vector<std::string>(2));

    const std::vector<BG_MeasurePlay> plays = RecordedPlays();
    ASSERT_EQ(plays.size(), 1 + 2 * kPasses);
    EXPECT_EQ(plays[0], earlier);
    std::vector<u32> passes;
    for (u32 i = 1; i < plays.size(); ++i) {
        ASSERT_EQ(plays[i].mMeasures.size(), 3u);
        EXPECT_EQ(plays[i].mMeasures[0].mMeasure, 2u);
        EXPECT_EQ(plays[i].mMeasures[2].mMeasure, 4u);
        passes.push_back(plays[i].mPass);
    }
    std::sort(passes.begin(), passes.end());
    EXPECT_EQ(passes, (std::vector<u32>{1, 1, 2, 2, 3, 3, 4, 4}));
}

}  // namespace
