// Every shipped song played perfectly with both hands through the scripted
// driver: each must end finished, with every note right and no failure. One
// test a song, so that CTest runs them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ShippedSongNames.h"
#include "common/PlayAlong.h"
#include "common/ScriptSession.h"
#include "common/TempFolder.h"

namespace fs = std::filesystem;

namespace {

fs::path Stage()
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    return stage != nullptr ? fs::path(stage) : fs::path();
}

// A test name of letters, digits and underscores: "1 First Steps/Ode to Joy"
// becomes "1_First_Steps_Ode_to_Joy".
std::string TestName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    const auto other = [](unsigned char c) { return !std::isalnum(c); };
    std::replace_if(name.begin(), name.end(), other, '_');
    return name;
}

class ShippedSongs : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSongs, PlaysToItsEndWithEveryNoteRightInBothHandsMode)
{
    ASSERT_FALSE(Stage().empty()) << "CTest sets CLAVORUNE_STAGE_DIR";
    const fs::path song = Stage() / "Songs" / (std::string(GetParam()) + ".kvs");
    ASSERT_TRUE(fs::is_regular_file(song)) << song << " is not staged";
    TempFolder config;
    BG_ScriptSession session(config.Path(), {"--size", "320x180", "--frame-ms", "20", "--song", song.string()});
    nlohmann::json state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_EQ(state["hand"], 3) << "both hands at the start";
    EXPECT_EQ(state["song"], song.stem().string());
    // A generous bound: three times the song's length in frames.
    state = BG_PlayPerfectly(session, state, 1000 + 3 * state["end"].get<long>() / 20);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["finished"].get<bool>()) << state.dump();
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(state["right"], state["total"]);
    EXPECT_NE(state["total"], "0");
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSongs, ::testing::ValuesIn(kShippedSongNames), TestName);

// The songs played above are the songs the stage holds, every one of them.
TEST(ShippedSongList, IsEverySongOfTheStage)
{
    ASSERT_FALSE(Stage().empty()) << "CTest sets CLAVORUNE_STAGE_DIR";
    std::set<std::string> staged;
    for (const auto& book : fs::directory_iterator(Stage() / "Songs")) {
        if (!book.is_directory()) continue;
        for (const auto& song : fs::directory_iterator(book.path())) {
            // Beside the songs, the book's course order.
            if (song.path().filename() != "order.txt") {
                staged.insert((book.path().filename() / song.path().stem()).string());
            }
        }
    }
    const std::set<std::string> listed(std::begin(kShippedSongNames), std::end(kShippedSongNames));
    EXPECT_GE(listed.size(), 30u);
    EXPECT_EQ(staged, listed);
}

}  // namespace
