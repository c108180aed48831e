// Every meter from 1/4 to 12/8 with a hand silent for a whole measure, as
// a MIDI file and as a text song, opened with the driver's --song and
// played through by a learner who gets every note right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/MeterSongs.h"
#include "common/PlayAlong.h"
#include "common/ScriptSession.h"
#include "common/TempFolder.h"

namespace {

struct MeterFile {
    BG_MeterSong mMeter;
    const char* mExtension;
};

class ScriptMeterSong : public ::testing::TestWithParam<MeterFile> {};

TEST_P(ScriptMeterSong, OpensAndIsPlayedThroughWithEveryNoteRight)
{
    if (!std::getenv("CLAVORUNE_STAGE_DIR")) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    const MeterFile& file = GetParam();
    TempFolder folder;
    const std::string song = folder.Path(file.mMeter.Name() + "." + file.mExtension);
    TempFolder::Write(song, std::string(file.mExtension) == "mid" ? file.mMeter.MIDIFile() : file.mMeter.TextSong());
    TempFolder config;
    BG_ScriptSession driver(config.Path(), {"--size", "160x120", "--frame-ms", "20", "--song", song});
    nlohmann::json state = driver.State();
    ASSERT_TRUE(state.is_object()) << driver.Errors();
    EXPECT_TRUE(state["boxes"].empty()) << state["boxes"];
    EXPECT_EQ(state["song"], "Meter " + std::to_string(file.mMeter.mNumerator) + "/" +
                                 std::to_string(file.mMeter.mDenominator));
    EXPECT_EQ(state["total"], "3");
    // Three measures of at most twelve quarters at 120 a minute: 18 s, 900 frames.
    state = BG_PlayPerfectly(driver, state, 3000);
    ASSERT_TRUE(state.is_object()) << "the driver ended early: " << driver.Errors();
    EXPECT_EQ(state["finished"], true);
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(state["right"], "3");
    EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
}

std::vector<MeterFile> EveryMeterFile()
{
    std::vector<MeterFile> files;
    for (const BG_MeterSong& meter : BG_EveryMeter())
        for (const char* extension : {"mid", "msc"}) files.push_back({meter, extension});
    return files;
}

INSTANTIATE_TEST_SUITE_P(Meters, ScriptMeterSong, ::testing::ValuesIn(EveryMeterFile()),
                         [](const ::testing::TestParamInfo<MeterFile>& info) {
                             return "Meter" + info.param.mMeter.Name() + "_" + info.param.mExtension;
                         });

}  // namespace
