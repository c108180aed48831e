// Every shipped song played perfectly with both hands through the scripted
// driver: each must end finished, with every note right and no failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/PlayAlong.h"
#include "common/ScriptSession.h"
#include "common/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(ShippedSongs, EachPlaysToItsEndWithEveryNoteRightInBothHandsMode)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
    std::vector<fs::path> songs;
    for (const auto& book : fs::directory_iterator(fs::path(stage) / "Songs")) {
        if (!book.is_directory()) continue;
        for (const auto& song : fs::directory_iterator(book.path())) songs.push_back(song.path());
    }
    std::sort(songs.begin(), songs.end());
    ASSERT_GE(songs.size(), 30u);
    for (const fs::path& song : songs) {
        SCOPED_TRACE(song.string());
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
}

}  // namespace
