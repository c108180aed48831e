// The practice tools through the scripted driver: the speed (- and =), the
// metronome (M) with its count-in, the results file and the settings kept
// for the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/PlayAlong.h"
#include "common/PngReader.h"
#include "common/ScriptRun.h"
#include "common/ScriptWorkFolder.h"
#include "common/ScriptSession.h"
#include "common/TempFolder.h"
#include "play/ResultsLog.h"

namespace fs = std::filesystem;

namespace {

// Two measures of 4/4 at 60 beats a minute (a beat of 16 x 62 ms = 992 ms):
// four quarters in the right hand, a whole note in the left hand.
const char* const kSong =
    "TITLE Practice Song\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
    "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 16 32\nNOTE 65 0 16 48\n"
    "NOTE 67 0 16 64\nNOTE 65 0 16 80\nNOTE 64 0 16 96\nNOTE 62 0 16 112\n"
    "NOTE 48 1 64 0\n";
constexpr u32 kBeatMs = 992;
constexpr u32 kFrameMs = 8;

struct Tick {
    u32 mClock;
    u32 mNote;
    u32 mVelocity;
    u32 mScoreTime;
    bool mCountIn;
};

struct SoundEvent {
    u32 mClock;
    u32 mStatus;
    u32 mNote;
    u32 mVelocity;
};

class PracticeScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        mWork = mFolder.Path() / "work";
        mSongPath = BG_MakeScriptWorkFolder(mWork, kSong);
    }

    std::unique_ptr<BG_ScriptSession> Session()
    {
        return std::make_unique<BG_ScriptSession>(
            mRunner.ConfigFolder(),
            std::vector<std::string>{"--frame-ms", std::to_string(kFrameMs), "--song", mSongPath}, mWork);
    }

    // Runs frame by frame until done answers true or the frames run out,
    // collecting the metronome's ticks and the music box's notes.
    template <typename Done>
    nlohmann::json Collect(BG_ScriptSession& session, u32 frames, Done done)
    {
        nlohmann::json state;
        for (u32 i = 0; i < frames; ++i) {
            session.Send("frames 1");
            state = session.State();
            if (!state.is_object()) {
                ADD_FAILURE() << "no state: " << session.Errors();
                return state;
            }
            for (const nlohmann::json& message : state["midi"]) {
                const u32 status = message[0];
                if (status == 0x93 && message[2] != 0) {
                    mTicks.push_back({state["clock"], message[1], message[2], state["time"], state["countin"]});
                }
                if ((status & 0x0F) == 2) {
                    mSounds.push_back({state["clock"], status & 0xF0, message[1], message[2]});
                }
            }
            if (done(state)) {
                break;
            }
        }
        return state;
    }

    // The clocks at which the music box starts and stops a note.
    std::vector<u32> Clocks(u32 note, bool on) const
    {
        std::vector<u32> clocks;
        for (const SoundEvent& event : mSounds) {
            const bool isOn = event.mStatus == 0x90 && event.mVelocity != 0;
            if (event.mNote == note && isOn == on) {
                clocks.push_back(event.mClock);
            }
        }
        return clocks;
    }

    TempFolder mFolder;
    fs::path mWork;
    std::string mSongPath;
    BG_ScriptRunner mRunner;
    std::vector<Tick> mTicks;
    std::vector<SoundEvent> mSounds;
};

// In listen mode the music box's notes at half speed begin twice as far
// apart and last twice as long; the due times say the same.
TEST_F(PracticeScript, HalfSpeedDoublesTheTimeBetweenNotesAndTheirLengths)
{
    struct Run {
        u32 slower;  // presses of "-"
        u32 gap = 0;
        u32 length = 0;
    };
    Run runs[] = {{0}, {5}};
    for (Run& run : runs) {
        mSounds.clear();
        auto session = Session();
        for (u32 i = 0; i < run.slower; ++i) {
            session->Send(i % 2 == 0 ? "press -" : "press Keypad -");
        }
        session->Send("press S");
        const nlohmann::json state = Collect(*session, 2000, [](const nlohmann::json& s) {
            return s["finished"].get<bool>() || s["time"].get<u32>() > 3 * kBeatMs * 2;
        });
        EXPECT_EQ(state["speed"], run.slower == 0 ? 100 : 50);
        const std::vector<u32> c4 = Clocks(60, true);
        const std::vector<u32> d4 = Clocks(62, true);
        const std::vector<u32> c4Off = Clocks(60, false);
        ASSERT_FALSE(c4.empty());
        ASSERT_FALSE(d4.empty());
        ASSERT_FALSE(c4Off.empty());
        run.gap = d4.front() - c4.front();
        run.length = c4Off.front() - c4.front();
        EXPECT_EQ(session->Finish(), 0) << session->Errors();
    }
    EXPECT_NEAR(runs[0].gap, kBeatMs, 2 * kFrameMs);
    EXPECT_NEAR(runs[1].gap, 2 * runs[0].gap, 2 * kFrameMs);
    EXPECT_NEAR(runs[1].length, 2 * runs[0].length, 2 * kFrameMs);
}

TEST_F(PracticeScript, SpeedStaysWithinItsRangeAndScalesTheDueTimes)
{
    std::string script = "frames 2\nstate\n";
    for (int i = 0; i < 8; ++i) {
        script += "press -\n";
    }
    script += "press Right\nframes 2\nstate\n";
    for (int i = 0; i < 13; ++i) {
        script += "press =\n";
    }
    script += "frames 2\nstate\n";
    const BG_ScriptResult result = mRunner.Run(script, "--song '" + mSongPath + "'", false, mWork);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 3u);
    EXPECT_EQ(result.mStates[0]["speed"], 100);
    EXPECT_EQ(result.mStates[1]["speed"], 40);
    EXPECT_EQ(result.mStates[2]["speed"], 150);
    // At the second note: its due time is 16 units at 62 ms, 155 ms (40 %)
    // and 41 ms (150 %) a unit.
    const auto dueTime = [](const nlohmann::json& state, int pitch) {
        for (const nlohmann::json& note : state["due"]) {
            if (note["pitch"] == pitch) {
                return note["time"].get<u32>();
            }
        }
        return 0u;
    };
    EXPECT_EQ(dueTime(result.mStates[1], 62), 16u * 155);
    EXPECT_EQ(dueTime(result.mStates[2], 62), 16u * 41);
    EXPECT_EQ(result.mStates[2]["total"], "9");
}

// "Speed 70%" stands in the bottom strip left of the help hint, in the
// watch's blue, and only while the speed is not the song's own.
TEST_F(PracticeScript, TheSpeedLabelShowsOnlyAwayFromTheSongsTempo)
{
    const fs::path normal = mFolder.Path() / "normal.png";
    const fs::path slow = mFolder.Path() / "slow.png";
    const BG_ScriptResult result =
        mRunner.Run("frames 2\nsnapshot " + normal.string() + "\npress -\npress -\npress -\nframes 2\nsnapshot " +
                        slow.string() + "\npress =\npress =\npress =\nframes 2\nsnapshot " + normal.string() +
                        "\n",
                    "--size 1280x720 --song '" + mSongPath + "'", false, mWork);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    const auto labelPixels = [](const fs::path& file) {
        BG_Png png;
        EXPECT_TRUE(BG_ReadPng(file.string(), png)) << file;
        u32 count = 0;
        for (png_uint_32 y = png.mHeight * 94 / 100; y < png.mHeight; ++y) {
            for (png_uint_32 x = png.mWidth * 45 / 100; x < png.mWidth * 70 / 100; ++x) {
                const uint32_t p = png.Pixel(x, y);
                const int r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
                count += r < 40 && g > 80 && g < 125 && b > 130 && b < 175 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(labelPixels(normal), 0u);
    EXPECT_GT(labelPixels(slow), 100u);
}

// A perfect play at 70 % counts every note, writes one results line and
// keeps the speed and the metronome for the next start.
TEST_F(PracticeScript, APerfectPlayAtSeventyPercentIsRecordedAndTheSettingsComeBack)
{
    {
        auto session = Session();
        session->Send("press -");
        session->Send("press Keypad -");
        session->Send("press -");
        session->Send("press M");
        session->Send("press P");
        const nlohmann::json start = session->State();
        ASSERT_TRUE(start.is_object()) << session->Errors();
        EXPECT_EQ(start["speed"], 70);
        const nlohmann::json end = BG_PlayPerfectly(*session, start, 20000);
        ASSERT_TRUE(end.is_object()) << session->Errors();
        EXPECT_EQ(end["finished"], true);
        EXPECT_EQ(end["right"], end["total"]);
        EXPECT_EQ(end["total"], "9");
        EXPECT_EQ(end["failures"], 0);
        EXPECT_EQ(session->Finish(), 0) << session->Errors();
    }
    const std::string text = TempFolder::Read(mRunner.ResultsFile());
    std::vector<BG_PracticeResult> results;
    ASSERT_TRUE(BG_ResultsLog(mRunner.ResultsFile()).Read(results));
    ASSERT_EQ(results.size(), 1u) << text;
    EXPECT_EQ(text.substr(0, text.find('\n')), BG_ResultsLog::kHeader);
    const BG_PracticeResult& result = results[0];
    EXPECT_EQ(result.mBook, "");
    EXPECT_EQ(result.mTitle, "Practice Song");
    EXPECT_EQ(result.mHands, "both");
    EXPECT_EQ(result.mSpeed, 70u);
    EXPECT_EQ(result.mRange, "all");
    EXPECT_EQ(result.mRight, 9u);
    EXPECT_EQ(result.mTotal, 9u);
    EXPECT_EQ(result.mFailures, 0u);

    const BG_ScriptResult next = mRunner.Run("state\nframes 3\nstate\n", "--song '" + mSongPath + "'", false, mWork);
    ASSERT_EQ(next.mStatus, 0) << next.mErrors;
    ASSERT_EQ(next.mStates.size(), 2u);
    EXPECT_EQ(next.mStates[0]["speed"], 70);
    EXPECT_EQ(next.mStates[0]["metronome"], true);
    EXPECT_EQ(next.mStates[1]["finished"], false);
    EXPECT_NE(std::find(next.mStates[1]["midi"].begin(), next.mStates[1]["midi"].end(), nlohmann::json({0xC3, 115, 0})),
              next.mStates[1]["midi"].end())
        << "the woodblock is chosen on the output opened at the start" << next.mStates[1]["midi"];
    EXPECT_EQ(TempFolder::Read(mRunner.ResultsFile()), text) << "no new line without a song played through";
}

// Played through from the library, the song shows its best result after
// its caption in the browser, at once and after the next start.
TEST_F(PracticeScript, TheBrowserShowsTheBestResultAfterTheSongsCaption)
{
    {
        BG_ScriptSession session(mRunner.ConfigFolder(), {"--frame-ms", std::to_string(kFrameMs)}, mWork);
        session.Send("press F");
        session.Send("press Return");
        session.Send("press Return");
        const nlohmann::json start = session.State();
        ASSERT_TRUE(start.is_object()) << session.Errors();
        ASSERT_EQ(start["book"], "Book");
        const nlohmann::json end = BG_PlayPerfectly(session, start, 20000);
        ASSERT_TRUE(end.is_object()) << session.Errors();
        ASSERT_EQ(end["finished"], true);
        session.Send("press F");
        const nlohmann::json browser = session.State();
        ASSERT_TRUE(browser.is_object()) << session.Errors();
        EXPECT_EQ(browser["notes"], nlohmann::json::array({"best 9/9 both hands at 100%"})) << browser["captions"];
        EXPECT_EQ(session.Finish(), 0) << session.Errors();
    }
    const BG_ScriptResult next = mRunner.Run("press F\nstate\n", "", false, mWork);
    ASSERT_EQ(next.mStatus, 0) << next.mErrors;
    ASSERT_EQ(next.mStates.size(), 1u);
    EXPECT_EQ(next.mStates[0]["notes"], nlohmann::json::array({"best 9/9 both hands at 100%"}));
}

// Listening with the metronome on: a count-in of one measure while the
// score stands at its start, then the song's beats, the first of each
// measure accented.
TEST_F(PracticeScript, TheCountInIsOneMeasureAndTheSongTicksOnItsBeatsWithAccents)
{
    auto session = Session();
    session->Send("press M");
    mTicks.clear();
    session->Send("press S");
    Collect(*session, 3000, [](const nlohmann::json& s) { return s["finished"].get<bool>(); });
    ASSERT_EQ(mTicks.size(), 4u + 8u);
    for (u32 i = 0; i < mTicks.size(); ++i) {
        const bool countIn = i < 4;
        const bool accent = i % 4 == 0;
        SCOPED_TRACE(i);
        EXPECT_EQ(mTicks[i].mCountIn, countIn);
        EXPECT_EQ(mTicks[i].mNote, accent ? 67u : 60u);
        EXPECT_EQ(mTicks[i].mVelocity, accent ? 100u : 64u);
        if (countIn) {
            EXPECT_EQ(mTicks[i].mScoreTime, 0u) << "the score stands during the count-in";
        } else {
            EXPECT_NEAR(mTicks[i].mScoreTime, (i - 4) * kBeatMs, kFrameMs);
        }
    }
    // The first tick is reported with the press's frames; from the second
    // on each is seen in its own frame.
    EXPECT_NEAR(mTicks[4].mClock - mTicks[1].mClock, 3 * kBeatMs, kFrameMs);
    EXPECT_NEAR(mTicks[5].mClock - mTicks[4].mClock, kBeatMs, kFrameMs);
    EXPECT_EQ(session->Finish(), 0) << session->Errors();
}

// With both hands and no key played the score waits at its first note:
// after the count-in and the downbeat there is no tick, however long it
// waits; playing on brings the beats back.
TEST_F(PracticeScript, TheMetronomeStandsStillWhileTheScoreWaits)
{
    auto session = Session();
    session->Send("press M");
    session->Send("press P");
    Collect(*session, 1500, [](const nlohmann::json&) { return false; });
    ASSERT_EQ(mTicks.size(), 5u);
    EXPECT_EQ(mTicks[4].mScoreTime, 0u);
    session->Send("on 60");
    session->Send("on 48");
    Collect(*session, 100, [](const nlohmann::json&) { return false; });
    EXPECT_EQ(mTicks.size(), 5u) << "C4 is held through its beat";
    // Released, C4 lets the score run to D4, whose beat ticks as it becomes
    // due; then the score waits at D4 and the metronome with it.
    session->Send("off 60");
    Collect(*session, 300, [](const nlohmann::json&) { return false; });
    ASSERT_EQ(mTicks.size(), 6u);
    EXPECT_EQ(mTicks[5].mScoreTime, kBeatMs);
    EXPECT_EQ(mTicks[5].mVelocity, 64u);
    EXPECT_EQ(session->Finish(), 0) << session->Errors();
}

TEST_F(PracticeScript, WithoutTheNewKeysNoTickSoundsAndTheSpeedIsTheSongs)
{
    const BG_ScriptResult result = mRunner.Run("press S\nrun 9000\nstate\n", "--song '" + mSongPath + "'", false, mWork);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 1u);
    EXPECT_EQ(result.mStates[0]["speed"], 100);
    EXPECT_EQ(result.mStates[0]["metronome"], false);
    EXPECT_EQ(result.mStates[0]["finished"], true);
    for (const nlohmann::json& message : result.mStates[0]["midi"]) {
        EXPECT_NE(message[0], 0x93) << message;
    }
    EXPECT_FALSE(fs::exists(mRunner.ResultsFile())) << "listening is no result";
    const std::string settings = TempFolder::Read(mRunner.UserSettingsFile());
    EXPECT_EQ(settings.find("Practice Speeds"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("Metronome"), std::string::npos) << settings;
}

}  // namespace
