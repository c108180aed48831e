// The learner's keyboards through the scripted driver: a song played to its
// end from the computer keyboard's letters, computer keys judged and heard
// as a piano's, the commands that rest meanwhile, and the choices kept for
// the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/PlayAlong.h"
#include "common/ScriptRun.h"
#include "common/ScriptSession.h"
#include "common/ScriptWorkFolder.h"
#include "common/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The computer keys of the notes from C3, with the rows where they start:
// the lower row to B3, then the upper row.
const char* const kLetters[] = {"Z", "S", "X", "D", "C", "V", "G", "B", "H", "N", "J", "M", "Q", "2", "W", "3",
                                "E", "R", "5", "T", "6", "Y", "7", "U", "I", "9", "O", "0", "P", "[", "=", "]"};
constexpr int kFirstLetterPitch = 48;

std::string LetterOf(int pitch)
{
    const int index = pitch - kFirstLetterPitch;
    if (index < 0 || index >= static_cast<int>(std::size(kLetters))) {
        ADD_FAILURE() << "no computer key plays " << pitch;
        return "F12";
    }
    return kLetters[index];
}

BG_PlayKeys LetterKeys()
{
    return {[](int pitch) { return "down " + LetterOf(pitch); }, [](int pitch) { return "up " + LetterOf(pitch); }};
}

bool Sent(const nlohmann::json& midi, int status, int data1, int data2)
{
    for (const nlohmann::json& message : midi) {
        if (message[0] == status && message[1] == data1 && message[2] == data2) {
            return true;
        }
    }
    return false;
}

fs::path Stage()
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    return stage != nullptr ? fs::path(stage) : fs::path();
}

TEST(KeyboardsScript, ALearnerWithoutAPianoPlaysASongWithBothHandsToItsEndFromTheLetters)
{
    ASSERT_FALSE(Stage().empty()) << "CTest sets CLAVORUNE_STAGE_DIR";
    // Its notes, C3 to D5, all lie on the two rows as they start.
    const fs::path song = Stage() / "Songs" / "3 Both Hands" / "Drunken Sailor.kvs";
    TempFolder config;
    BG_ScriptSession session(config.Path(), {"--size", "320x180", "--frame-ms", "20", "--song", song.string()});
    session.Send("press Tab");
    nlohmann::json state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_EQ(state["computer_piano"], true);
    EXPECT_EQ(state["onscreen_keyboard"], true) << "shown while the computer keyboard plays";
    EXPECT_EQ(state["hand"], 3);
    state = BG_PlayPerfectly(session, state, 1000 + 3 * state["end"].get<long>() / 20, LetterKeys());
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["finished"].get<bool>()) << state.dump();
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(state["right"], state["total"]);
    EXPECT_NE(state["total"], "0");
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

class KeyboardsScriptRun : public ::testing::Test {
protected:
    // A half note C4, then a quarter D4, at 60 beats a minute.
    void SetUp() override
    {
        mWork = mFolder.Path() / "work";
        mSong = BG_MakeScriptWorkFolder(mWork, "TITLE Keys\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\n"
                                               "KEY 0\nNOTE 60 0 32 0\nNOTE 62 0 16 32\n");
    }
    BG_ScriptResult Run(const std::string& script, bool withSong = true)
    {
        return mRunner.Run(script, withSong ? "--song '" + mSong + "'" : "", false, mWork);
    }

    TempFolder mFolder;
    fs::path mWork;
    std::string mSong;
    BG_ScriptRunner mRunner;
};

TEST_F(KeyboardsScriptRun, ComputerKeysAreJudgedHeardAndFailedAsAPianosKeys)
{
    const BG_ScriptResult result = Run("press Tab\nstate\n"
                                       "down Q\nframes 1\nstate\nrun 1200\nup Q\nframes 2\nstate\n"
                                       "down E\nframes 2\nstate\nup E\nframes 1\nstate\n");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 5u);
    const nlohmann::json& struck = result.mStates[1];
    EXPECT_TRUE(Sent(struck["midi"], 0x91, 60, 90)) << "echoed on the keys' channel at 90: " << struck["midi"];
    EXPECT_EQ(struck["stopped"], false) << "the score runs while C4 is held";
    EXPECT_EQ(result.mStates[2]["right"], "1");
    EXPECT_TRUE(Sent(result.mStates[2]["midi"], 0x81, 60, 64)) << result.mStates[2]["midi"];
    const nlohmann::json& wrong = result.mStates[3];
    EXPECT_EQ(wrong["failures"], 1);
    EXPECT_TRUE(Sent(wrong["midi"], 0x95, 64, 90)) << "struck again with the failure instrument: " << wrong["midi"];
    EXPECT_TRUE(Sent(result.mStates[4]["midi"], 0x85, 64, 64)) << result.mStates[4]["midi"];
}

TEST_F(KeyboardsScriptRun, WhileItPlaysLettersAndDigitsRestAndTabOrEscGivesThemBack)
{
    const BG_ScriptResult result = Run("press Tab\npress S\npress 5\npress F\npress -\nstate\n"
                                       "press F1\nstate\npress Esc\nstate\n"
                                       "press Esc\npress 5\nstate\npress Tab\npress Tab\npress 4\nstate\n");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 5u);
    const nlohmann::json& playing = result.mStates[0];
    EXPECT_EQ(playing["computer_piano"], true);
    EXPECT_EQ(playing["hand"], 3) << "S is C#3 now, not listening";
    EXPECT_EQ(playing["level"], 1);
    EXPECT_EQ(playing["library"], false);
    EXPECT_EQ(playing["speed"], 100);
    EXPECT_EQ(result.mStates[1]["help"], true) << "F1 stays the help's";
    EXPECT_EQ(result.mStates[2]["help"], false) << "Esc closes the help first";
    EXPECT_EQ(result.mStates[2]["computer_piano"], true);
    EXPECT_EQ(result.mStates[3]["computer_piano"], false) << "then Esc turns the computer keyboard off";
    EXPECT_EQ(result.mStates[3]["level"], 5);
    EXPECT_EQ(result.mStates[4]["computer_piano"], false);
    EXPECT_EQ(result.mStates[4]["level"], 4);
}

TEST_F(KeyboardsScriptRun, TheChoicesAreKeptForTheNextStart)
{
    const BG_ScriptResult first = Run("state\npress Tab\nstate\nquit\n");
    ASSERT_EQ(first.mStatus, 0) << first.mErrors;
    EXPECT_EQ(first.mStates[0]["computer_piano"], false);
    EXPECT_EQ(first.mStates[0]["onscreen_keyboard"], false) << "hidden while only the piano plays";
    EXPECT_EQ(first.mStates[1]["onscreen_keyboard"], true);
    EXPECT_NE(TempFolder::Read(mRunner.UserSettingsFile()).find("\"Computer Piano\"=dword:00000001"),
              std::string::npos);

    const BG_ScriptResult second = Run("state\npress K\nstate\nquit\n");
    ASSERT_EQ(second.mStatus, 0) << second.mErrors;
    EXPECT_EQ(second.mStates[0]["computer_piano"], true);
    EXPECT_EQ(second.mStates[0]["onscreen_keyboard"], true);
    EXPECT_EQ(second.mStates[1]["onscreen_keyboard"], false) << "K works while the computer keyboard plays";

    const BG_ScriptResult third = Run("state\npress Tab\npress K\nstate\n");
    ASSERT_EQ(third.mStatus, 0) << third.mErrors;
    EXPECT_EQ(third.mStates[0]["computer_piano"], true);
    EXPECT_EQ(third.mStates[0]["onscreen_keyboard"], false);
    EXPECT_EQ(third.mStates[1]["computer_piano"], false);
    EXPECT_EQ(third.mStates[1]["onscreen_keyboard"], true) << "shown without the computer keyboard too";
}

TEST_F(KeyboardsScriptRun, AtTheEndOfAPlayFStillOpensTheLibraryAsThePanelSays)
{
    const BG_ScriptResult result = Run("press Tab\ndown Q\nrun 1200\nup Q\nrun 1000\ndown W\nrun 600\nup W\n"
                                       "run 1500\nstate\npress A\npress F\nstate\n");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 2u);
    const nlohmann::json& end = result.mStates[0];
    ASSERT_EQ(end["finished"], true) << end.dump();
    EXPECT_EQ(end["right"], "2");
    EXPECT_FALSE(end["panel"].is_null()) << "the end panel is shown";
    EXPECT_EQ(result.mStates[1]["library"], true);
    EXPECT_EQ(result.mStates[1]["computer_piano"], true);
}

}  // namespace
