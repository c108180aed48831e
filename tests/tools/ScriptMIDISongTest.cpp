// A MIDI file played through the scripted driver: the built-in song,
// exported and imported back, played along by a learner who reads the due
// notes from the driver's state reports, strikes each one and lets go of it
// once it has passed its hold point, gets every note right.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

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
    std::array<bool, 128> down{};
    nlohmann::json state = driver.State();
    ASSERT_TRUE(state.is_object()) << driver.Errors();
    EXPECT_EQ(state["song"], "French Song Demo");
    // The song lasts about 40 s: 4,000 frames; a learner who stalled it
    // would run into the limit.
    for (int frame = 0; frame < 8000 && state.is_object() && state["finished"] == false; ++frame) {
        std::array<bool, 128> wanted{};
        for (const nlohmann::json& note : state["due"])
            if (note["automatic"] == false && note["done"] == false &&
                note["pos"].get<double>() <= note["hold"].get<double>())
                wanted[note["pitch"].get<int>()] = true;
        for (int pitch = 0; pitch < 128; ++pitch) {
            if (wanted[pitch] != down[pitch]) driver.Send((wanted[pitch] ? "on " : "off ") + std::to_string(pitch));
            down[pitch] = wanted[pitch];
        }
        driver.Send("frames 1");
        state = driver.State();
    }
    ASSERT_TRUE(state.is_object()) << "the driver ended early: " << driver.Errors();
    EXPECT_EQ(state["finished"], true);
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(state["right"], state["total"]);
    EXPECT_GT(std::stoi(state["right"].get<std::string>()), 100);
    EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
}

}  // namespace
