// The piano game through the scripted driver: a program playing along with
// the state reports, songs opened with --song and from the library, and
// what the game shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/Types.h"
#include "common/PlayAlong.h"
#include "common/PngReader.h"
#include "common/ScriptRun.h"
#include "common/ScriptSession.h"

namespace fs = std::filesystem;

namespace {

const char* kScale =
    "TITLE Little Scale\nAUTHOR Tests\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 100\n"
    "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 16 32\nNOTE 65 0 16 48\n";

class ScriptPiano : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
        mStage = stage;
    }
    // A binary song made from the text notation by the song tool.
    fs::path Song(const fs::path& folder, const std::string& name, const std::string& text)
    {
        const fs::path source = folder / (name + ".msc");
        TempFolder::Write(source, text);
        const std::string command = BG_ScriptRunner::Quote(mStage / "clavorune-song") + " convert " +
                                    BG_ScriptRunner::Quote(source) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        fs::remove(source);
        fs::remove(folder / (name + ".mid"));
        return folder / (name + ".kvs");
    }
    // A working folder like the stage with a library of its own.
    fs::path WorkFolder()
    {
        const fs::path work = mFolder.Path() / "work";
        fs::create_directories(work / "Songs");
        fs::create_directory_symlink(mStage / "Data", work / "Data");
        return work;
    }

    fs::path mStage;
    TempFolder mFolder;
    BG_ScriptRunner mRunner;
};

TEST_F(ScriptPiano, APlayerReadingTheDueNotesPlaysTheBuiltInSongWithoutAFault)
{
    BG_ScriptSession session(mRunner.ConfigFolder(), {"--size", "320x180", "--frame-ms", "20"});
    nlohmann::json state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_EQ(state["song"], "French Song Demo");
    EXPECT_EQ(state["hand"], 3) << "both hands at the start";
    state = BG_PlayPerfectly(session, state, 20000);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["finished"].get<bool>()) << state.dump();
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(state["right"], state["total"]);
    EXPECT_EQ(state["total"], "133");
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

TEST_F(ScriptPiano, TheSongOptionOpensAFileAndABadFileOnlyShowsTheReadError)
{
    const fs::path scale = Song(mFolder.Path(), "Scale", kScale);
    BG_ScriptResult result = mRunner.Run("state\n", "--song " + BG_ScriptRunner::Quote(scale));
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 1u);
    EXPECT_EQ(result.mStates[0]["song"], "Little Scale");
    EXPECT_EQ(result.mStates[0]["total"], "4");
    EXPECT_EQ(result.mStates[0]["due"].at(0)["pitch"], 60);

    const fs::path broken = mFolder.Path() / "Broken.kvs";
    TempFolder::Write(broken, "not a song");
    result = mRunner.Run("frames 1\nstate\n", "--song " + BG_ScriptRunner::Quote(broken));
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 1u);
    const nlohmann::json& boxes = result.mStates[0]["boxes"];
    ASSERT_EQ(boxes.size(), 1u) << boxes;
    EXPECT_EQ(boxes[0]["caption"], "ERROR READ MUSIC FILE");
    EXPECT_TRUE(result.mStates[0]["due"].empty()) << "an empty staff";
}

TEST_F(ScriptPiano, ASongChosenInTheLibraryOpensAgainAtTheNextStartAtLevelOneWithBothHands)
{
    const fs::path work = WorkFolder();
    Song(work / "Songs/Tunes", "Scale", kScale);
    // The browser (F), the book (Enter), the song (Enter); level 6 and the
    // right hand first, so that the next start's own choice shows.
    BG_ScriptResult result =
        mRunner.Run("press 6\npress R\npress F\nstate\npress Return\npress Return\nstate\nquit\n", "", false, work);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 2u);
    EXPECT_TRUE(result.mStates[0]["library"].get<bool>());
    EXPECT_FALSE(result.mStates[1]["library"].get<bool>());
    EXPECT_EQ(result.mStates[1]["book"], "Tunes");
    EXPECT_EQ(result.mStates[1]["song"], "Little Scale");

    result = mRunner.Run("state\n", "", false, work);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 1u);
    EXPECT_EQ(result.mStates[0]["book"], "Tunes");
    EXPECT_EQ(result.mStates[0]["song"], "Little Scale");
    EXPECT_EQ(result.mStates[0]["level"], 1);
    EXPECT_EQ(result.mStates[0]["hand"], 3);
}

TEST_F(ScriptPiano, TheTimeAwayReachesTheFirstFrameAfterTheGameIsBack)
{
    // Listening (S) the score runs without waiting for keys.
    const BG_ScriptResult result =
        mRunner.Run("press S\nframes 5\nstate\nactivate 0\nframes 20\nstate\nactivate 1\nframes 1\nstate\n");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 3u);
    const u32 before = result.mStates[0]["time"];
    EXPECT_EQ(result.mStates[1]["time"], before) << "nothing runs while the game is away";
    EXPECT_EQ(result.mStates[2]["time"], before + 21 * 16) << "the frame after it sees the whole time away";
}

TEST_F(ScriptPiano, F1ShowsTheHelpAndEnterClosesIt)
{
    const BG_ScriptResult result = mRunner.Run("press F1\nstate\npress Return\nstate\n");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(result.mStates.size(), 2u);
    EXPECT_TRUE(result.mStates[0]["help"].get<bool>());
    EXPECT_FALSE(result.mStates[1]["help"].get<bool>());
}

TEST_F(ScriptPiano, ASnapshotShowsTheScoreWithItsPointer)
{
    const fs::path picture = mFolder.Path() / "score.png";
    const BG_ScriptResult result = mRunner.Run("press 5\nframes 2\nsnapshot " + picture.string() + "\n", "--size 640x360");
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    BG_Png png;
    ASSERT_TRUE(BG_ReadPng(picture.string(), png));
    // Staff lines are dark grey, the pointer yellow: both must be there.
    int dark = 0;
    int yellow = 0;
    for (png_uint_32 y = 0; y < png.mHeight; ++y) {
        for (png_uint_32 x = 0; x < png.mWidth; ++x) {
            const uint32_t pixel = png.Pixel(x, y);
            const int red = pixel >> 24, green = (pixel >> 16) & 0xFF, blue = (pixel >> 8) & 0xFF;
            dark += red < 100 && green < 100 && blue < 100;
            yellow += red > 200 && green > 200 && blue < 120;
        }
    }
    EXPECT_GT(dark, 2000);
    EXPECT_GT(yellow, 200);
}

}  // namespace
