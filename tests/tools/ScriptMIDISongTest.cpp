// A MIDI file played through the scripted driver: the built-in song,
// exported and imported back, played along by a learner who reads the due
// notes from the driver's state reports, strikes each one and lets go of it
// once it has passed its hold point, gets every note right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/PlayAlong.h"
#include "common/ScriptSession.h"
#include "midi/MIDIFile.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"

namespace {

TEST(ScriptMIDISong, TheImportedBuiltInSongIsPlayedAlongWithEveryNoteRight)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    if (!stage) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    TempFolder folder;
    BG_StaffObjectArray builtIn;
    BG_BinStaffObjectFile().Read(std::string(stage) + "/Data/French Song Demo.kvs", builtIn);
    builtIn.Rebuild();
    builtIn.ArrangeObjects();
    const std::string song = folder.Path("French Song Demo.mid");
    BG_MIDIFile().WriteScore(song, builtIn);

    TempFolder config;
    BG_ScriptSession driver(config.Path(), {"--size", "160x120", "--frame-ms", "10", "--song", song});
    nlohmann::json state = driver.State();
    ASSERT_TRUE(state.is_object()) << driver.Errors();
    EXPECT_EQ(state["song"], "French Song Demo");
    // The song lasts about 40 s: 4,000 frames; a learner who stalled it
    // would run into the limit.
    state = BG_PlayPerfectly(driver, state, 8000);
    ASSERT_TRUE(state.is_object()) << "the driver ended early: " << driver.Errors();
    EXPECT_EQ(state["finished"], true);
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(state["right"], state["total"]);
    EXPECT_GT(std::stoi(state["right"].get<std::string>()), 100);
    EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
}

}  // namespace
