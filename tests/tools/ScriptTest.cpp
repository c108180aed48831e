// The scripted driver as a program: what its state reports carry, its frame
// clock, the piano and computer keys reaching the game, snapshots, the
// program's closing, and its exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/PngReader.h"
#include "common/ScriptRun.h"

namespace fs = std::filesystem;

namespace {

class ScriptDriver : public ::testing::Test {
protected:
    BG_ScriptRunner mRunner;
    TempFolder mFolder;
};

TEST_F(ScriptDriver, StateReportsEveryFieldOnceALineWithWhatWasSentSinceTheLastReport)
{
    const BG_ScriptResult result = mRunner.Run("state\non 60 90\nframes 1\nstate\nstate\n");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 3u);
    const nlohmann::json& first = result.mStates[0];
    for (const char* field : {"time", "stopped", "finished", "level", "hand", "right", "total", "successes",
                              "failures", "watch", "help", "library", "book", "song", "start", "end"}) {
        EXPECT_TRUE(first.contains(field)) << field;
    }
    EXPECT_TRUE(first["due"].is_array());
    EXPECT_TRUE(first["boxes"].is_array());
    // Activation set the instruments on the recording output.
    EXPECT_FALSE(first["midi"].empty());
    // The piano's key came in through the MIDI input and was echoed.
    const nlohmann::json& echoed = result.mStates[1]["midi"];
    ASSERT_FALSE(echoed.empty());
    bool found = false;
    for (const nlohmann::json& message : echoed) {
        found = found || ((message[0].get<int>() & 0xF0) == 0x90 && message[1] == 60 && message[2] == 90);
    }
    EXPECT_TRUE(found) << echoed;
    EXPECT_TRUE(result.mStates[2]["midi"].empty()) << "reported once only";
}

TEST_F(ScriptDriver, EachFrameAdvancesTheClockByExactlyTheFrameLength)
{
    const BG_ScriptResult result =
        mRunner.Run("state\nframes 3\nstate\nrun 25\nstate\nrun 0\npress F1\nstate\n", "--frame-ms 10");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 4u);
    EXPECT_EQ(result.mStates[0]["clock"], 0);
    EXPECT_EQ(result.mStates[1]["clock"], 30);
    EXPECT_EQ(result.mStates[2]["clock"], 60) << "25 ms take three whole frames";
    EXPECT_EQ(result.mStates[3]["clock"], 80) << "a press is one frame down and one up";
}

TEST_F(ScriptDriver, APianoPlaysIntoNothingWhileTheGameIsInactive)
{
    const BG_ScriptResult result =
        mRunner.Run("state\nactivate 0\nstate\non 64\noff 64\nframes 2\nstate\nactivate 1\nframes 1\non 65\nstate\n");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 4u);
    EXPECT_TRUE(result.mStates[2]["midi"].empty()) << result.mStates[2]["midi"];
    const std::string afterwards = result.mStates[3]["midi"].dump();
    EXPECT_NE(afterwards.find(",65,100]"), std::string::npos) << afterwards;
}

TEST_F(ScriptDriver, CtrlXEndsTheProgramWithItsClosing)
{
    // "A" chooses letter note names; the closing stores the choice.
    const BG_ScriptResult result = mRunner.Run("press A\ndown Ctrl\npress X\nstate\n");
    EXPECT_EQ(result.mStatus, 0) << result.mErrors;
    EXPECT_TRUE(result.mStates.empty()) << "nothing runs after the program has ended";
    const std::string settings = TempFolder::Read(mRunner.UserSettingsFile());
    EXPECT_NE(settings.find("\"ABC\"=dword:00000001"), std::string::npos) << settings;
}

TEST_F(ScriptDriver, QuitIsTheProgramsClosing)
{
    ASSERT_EQ(mRunner.Run("press I\nquit\nstate\n").mStatus, 0);
    const std::string settings = TempFolder::Read(mRunner.UserSettingsFile());
    EXPECT_NE(settings.find("\"ABC\"=dword:00000000"), std::string::npos) << settings;
}

TEST_F(ScriptDriver, SnapshotsAreWrittenAtTheSurfacesSize)
{
    const fs::path first = mFolder.Path() / "first.png";
    const fs::path second = mFolder.Path() / "second.png";
    // A side of 0 (a minimised window) on the way is no error.
    const BG_ScriptResult result = mRunner.Run("frames 1\nsnapshot " + first.string() +
                                                   "\nresize 640 0\nframes 2\nresize 320 200\nframes 1\nsnapshot " +
                                                   second.string() + "\n",
                                               "--size 400x300");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    BG_Png picture;
    ASSERT_TRUE(BG_ReadPng(first.string(), picture));
    EXPECT_EQ(picture.mWidth, 400u);
    EXPECT_EQ(picture.mHeight, 300u);
    ASSERT_TRUE(BG_ReadPng(second.string(), picture));
    EXPECT_EQ(picture.mWidth, 320u);
    EXPECT_EQ(picture.mHeight, 200u);
    // Drawn by the game: the background it clears to is opaque.
    EXPECT_EQ(picture.Pixel(0, 0) & 0xFF, 0xFFu);
    EXPECT_EQ(picture.Pixel(319, 199) & 0xFF, 0xFFu);
}

struct BadScript {
    const char* script;
    const char* error;
};

TEST_F(ScriptDriver, ABadLineInAScriptFileStopsItBeforeTheGameStarts)
{
    const BadScript scripts[] = {
        {"state\njump\n", "line 2: unknown command \"jump\""},
        {"# a comment\n\nstate\npress Ctrl+Nope\n", "line 4: unknown key \"Nope\""},
        {"frames ten\n", "line 1: frames: N \"ten\" is not a number"},
    };
    for (const BadScript& bad : scripts) {
        const BG_ScriptResult result = mRunner.Run(bad.script);
        EXPECT_EQ(result.mStatus, 2) << bad.script;
        EXPECT_NE(result.mErrors.find(bad.error), std::string::npos) << result.mErrors;
        EXPECT_TRUE(result.mStates.empty()) << bad.script;
    }
}

TEST_F(ScriptDriver, OnStandardInputTheLinesBeforeABadOneHaveRun)
{
    const BG_ScriptResult result = mRunner.Run("state\nfrob 1\nstate\n", "", true);
    EXPECT_EQ(result.mStatus, 2);
    EXPECT_NE(result.mErrors.find("line 2: unknown command \"frob\""), std::string::npos) << result.mErrors;
    EXPECT_EQ(result.mStates.size(), 1u);
}

TEST_F(ScriptDriver, BadOptionsAreRefused)
{
    for (const char* arguments : {"--size 0x100", "--size 640", "--frame-ms 0", "--frame-ms x", "--bogus",
                                  "one.txt"}) {
        // The script is the last argument, so "one.txt" makes two.
        EXPECT_EQ(mRunner.Run("state\n", arguments).mStatus, 2) << arguments;
    }
}

TEST_F(ScriptDriver, AnErrorThatEndsTheGameIsPrintedWithExitOne)
{
    // Without the stage's Data/ the shared pictures cannot be loaded.
    BG_ScriptResult result = mRunner.Run("state\n", "", false, mFolder.Path());
    EXPECT_EQ(result.mStatus, 1);
    EXPECT_NE(result.mErrors.find("ERROR: "), std::string::npos) << result.mErrors;
    EXPECT_TRUE(result.mStates.empty());

    result = mRunner.Run("snapshot " + (mFolder.Path() / "no-such-folder/x.png").string() + "\n");
    EXPECT_EQ(result.mStatus, 1);
    EXPECT_NE(result.mErrors.find("ERROR: "), std::string::npos) << result.mErrors;
}

TEST_F(ScriptDriver, TheLearnersOwnBooksAreListedWithTheShippedOnes)
{
    // A stage-like folder with one shipped book, and the learner's folder
    // (under the runner's XDG_DATA_HOME) with a book of its own and one of
    // the shipped book's name.
    const fs::path stage = std::getenv("CLAVORUNE_STAGE_DIR");
    const fs::path work = mFolder.Path() / "work";
    const fs::path learner = mRunner.ConfigFolder() / "data/Tarnwickhold/Clavorune/Songs";
    fs::create_directories(work);
    fs::create_directory_symlink(stage / "Data", work / "Data");
    const auto song = [&](const fs::path& file, const std::string& title) {
        TempFolder::Write(file.string() + ".msc", "TITLE " + title + "\nAUTHOR Test\nNOTE 60 0 16 0\nNOTE 64 0 16 16\n");
        const std::string command = "'" + (stage / "clavorune-song").string() + "' convert '" + file.string() +
                                    ".msc' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        fs::remove(file.string() + ".mid");  // a MIDI file would be a song of its own
    };
    song(work / "Songs/Shipped Book/Shipped", "Shipped");
    song(learner / "Shipped Book/Zed Mine", "Zed Mine");
    song(learner / "My Book/Mine", "Mine");

    // F opens the books ("My Book" first), Enter its songs, Enter the song;
    // F again shows that book's songs; Space goes back to the books, Down to
    // the shipped book, whose second song by title is the learner's.
    const BG_ScriptResult result = mRunner.Run(
        "frames 2\npress F\npress Return\npress Return\nframes 1\nstate\n"
        "press F\npress Space\npress Down\npress Return\npress Down\npress Return\nframes 1\nstate\n",
        "", false, work);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 2u);
    EXPECT_EQ(result.mStates[0]["book"], "My Book") << result.mStates[0].dump();
    EXPECT_EQ(result.mStates[0]["song"], "Mine");
    EXPECT_EQ(result.mStates[1]["book"], "Shipped Book") << result.mStates[1].dump();
    EXPECT_EQ(result.mStates[1]["song"], "Zed Mine");
}

// A song far larger than any, on a machine with little memory to spare, is
// refused with the box that says why, before it is read: read whole it
// would take many times its size.
TEST_F(ScriptDriver, ASongLargerThanAnyIsRefusedWithItsBoxEvenWithLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit in the limit";
#endif
    const fs::path stage = std::getenv("CLAVORUNE_STAGE_DIR");
    fs::path shipped;
    for (const auto& entry : fs::recursive_directory_iterator(stage / "Songs")) {
        if (entry.path().extension() == ".kvs") {
            shipped = entry.path();
            break;
        }
    }
    ASSERT_FALSE(shipped.empty());
    const struct {
        const char* name;
        std::string start;  // what a song of its kind begins with; the rest is a hole of zeros
        const char* kind;
    } cases[] = {
        {"Huge.kvs", TempFolder::Read(shipped), "binary song"},
        {"Huge.msc", "TITLE Huge\nNOTE 60 0 16 0\n", "text song"},
        {"Huge.mid", std::string("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk", 18), "MIDI song"},
    };
    mRunner.LimitMemory(1536);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path song = mFolder.Path() / c.name;
        TempFolder::Write(song, c.start);
        fs::resize_file(song, 150u << 20);
        const BG_ScriptResult result = mRunner.Run("frames 2\nstate\n", "--song " + BG_ScriptRunner::Quote(song));
        ASSERT_EQ(result.mStatus, 0) << result.mErrors;
        ASSERT_EQ(result.mStates.size(), 1u);
        const nlohmann::json& state = result.mStates[0];
        EXPECT_EQ(state["song"], "") << "an empty staff to choose again from";
        ASSERT_EQ(state["boxes"].size(), 1u) << state["boxes"].dump();
        const std::string text = state["boxes"][0]["text"];
        EXPECT_NE(text.find(song.string()), std::string::npos) << text;
        EXPECT_NE(text.find("157286400 bytes, more than a " + std::string(c.kind)), std::string::npos) << text;
    }
}

}  // namespace
