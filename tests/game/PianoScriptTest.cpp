// The piano game through the scripted driver, as another program plays
// along: a note played and counted, listening, the help, and a song chosen
// in the library that the next start opens again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ScriptRun.h"
#include "common/ScriptWorkFolder.h"
#include "common/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A half note C4, then a quarter D4, at 60 beats a minute.
const char* const kSong =
    "TITLE Script Song\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
    "NOTE 60 0 32 0\nNOTE 62 0 16 32\n";

class PianoScript : public ::testing::Test {
protected:
    // A working folder like the stage, with the song in a book of its library.
    void SetUp() override
    {
        mWork = mFolder.Path() / "work";
        mSongPath = BG_MakeScriptWorkFolder(mWork, kSong);
    }
    BG_ScriptResult Run(const std::string& script, const std::string& arguments = "")
    {
        return mRunner.Run(script, arguments, false, mWork);
    }
    static bool SentNoteOn(const nlohmann::json& midi, int channel, int pitch, int velocity)
    {
        for (const nlohmann::json& message : midi) {
            if (message[0] == (0x90 | channel) && message[1] == pitch && message[2] == velocity) {
                return true;
            }
        }
        return false;
    }

    TempFolder mFolder;
    fs::path mWork;
    std::string mSongPath;
    BG_ScriptRunner mRunner;
};

TEST_F(PianoScript, ANotePlayedPastItsHoldPointCountsAndTheScoreWaitsAtTheNext)
{
    const BG_ScriptResult result = Run("frames 2\nstate\non 60\nrun 1200\nstate\noff 60\nframes 3\nrun 1000\nstate\n",
                                       "--song '" + mSongPath + "'");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 3u);
    const nlohmann::json& waiting = result.mStates[0];
    EXPECT_EQ(waiting["song"], "Script Song");
    EXPECT_EQ(waiting["total"], "2");
    EXPECT_EQ(waiting["stopped"], true);
    ASSERT_EQ(waiting["due"].size(), 1u);
    EXPECT_EQ(waiting["due"][0]["pitch"], 60);
    EXPECT_EQ(waiting["due"][0]["hand"], "right");
    EXPECT_EQ(result.mStates[1]["stopped"], false) << "the score runs while the key is held";
    const nlohmann::json& after = result.mStates[2];
    EXPECT_EQ(after["right"], "1");
    EXPECT_EQ(after["failures"], 0);
    // D4 waits; C4, done, may still stand at its end.
    bool waitsAtD4 = false;
    for (const nlohmann::json& note : after["due"]) {
        waitsAtD4 |= note["pitch"] == 62 && note["done"] == false;
        if (note["pitch"] == 60) {
            EXPECT_EQ(note["done"], true);
        }
    }
    EXPECT_TRUE(waitsAtD4) << after["due"];
    EXPECT_EQ(after["stopped"], true);
}

TEST_F(PianoScript, ListeningPlaysTheWholeSongAtVelocity79WithoutWaiting)
{
    const BG_ScriptResult result = Run("press S\nrun 4000\nstate\n", "--song '" + mSongPath + "'");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 1u);
    const nlohmann::json& state = result.mStates[0];
    EXPECT_EQ(state["hand"], 0);
    EXPECT_EQ(state["finished"], true);
    EXPECT_TRUE(SentNoteOn(state["midi"], 2, 60, 79)) << state["midi"];
    EXPECT_TRUE(SentNoteOn(state["midi"], 2, 62, 79)) << state["midi"];
}

TEST_F(PianoScript, TheHelpIsModalAndClosesOnEnter)
{
    const BG_ScriptResult result = Run("press F1\npress S\npress 5\nstate\npress Return\npress 5\nstate\n");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 2u);
    EXPECT_EQ(result.mStates[0]["help"], true);
    EXPECT_EQ(result.mStates[0]["hand"], 3);
    EXPECT_EQ(result.mStates[0]["level"], 1);
    EXPECT_EQ(result.mStates[1]["help"], false);
    EXPECT_EQ(result.mStates[1]["hand"], 3) << "S under the help is forgotten";
    EXPECT_EQ(result.mStates[1]["level"], 5);
}

// The help's second page: PageDown or F1 again turns to it, PageUp or F1
// back; with the computer keyboard playing, PageDown still turns the page
// and leaves the keyboard's octave alone.
TEST_F(PianoScript, TheHelpsSecondPageIsReachedWithPageDownOrF1Again)
{
    const BG_ScriptResult result = Run(
        "press F1\nstate\npress PageDown\nstate\npress PageUp\nstate\npress F1\nstate\npress F1\nstate\n"
        "press PageDown\npress Esc\nstate\npress Tab\npress F1\npress PageDown\nstate\npress Esc\npress Z\nstate\n");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    std::vector<int> pages;
    for (const nlohmann::json& state : result.mStates) pages.push_back(state["help_page"]);
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 1, 2, 1, 0, 2, 0}));
    EXPECT_EQ(result.mStates[6]["computer_piano"], true);
    EXPECT_EQ(result.mStates[7]["computer_piano"], true) << "Esc closed the help, not the computer keyboard";
    EXPECT_TRUE(SentNoteOn(result.mStates[7]["midi"], 1, 48, 90)) << "Z is still C3: no octave moved under the help";
}

TEST_F(PianoScript, ASongOpenedInTheLibraryIsOpenedByTheNextStartAtLevelOneWithBothHands)
{
    const BG_ScriptResult first =
        Run("press 4\npress R\npress F\nstate\npress Return\npress Return\nstate\nquit\n");
    ASSERT_EQ(first.mStatus, 0) << first.mErrors;
    ASSERT_EQ(first.mStates.size(), 2u);
    EXPECT_EQ(first.mStates[0]["library"], true);
    EXPECT_EQ(first.mStates[1]["library"], false);
    EXPECT_EQ(first.mStates[1]["song"], "Script Song");
    EXPECT_EQ(first.mStates[1]["book"], "Book");

    const BG_ScriptResult next = Run("state\n");
    ASSERT_EQ(next.mStatus, 0) << next.mErrors;
    ASSERT_EQ(next.mStates.size(), 1u);
    EXPECT_EQ(next.mStates[0]["song"], "Script Song");
    EXPECT_EQ(next.mStates[0]["level"], 1);
    EXPECT_EQ(next.mStates[0]["hand"], 3);
}

}  // namespace
