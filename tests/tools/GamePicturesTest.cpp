// The script in docs/ that makes the pictures of the piano game runs on the
// stage and makes every picture at its window size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "common/PngReader.h"
#include "common/TempFolder.h"

namespace fs = std::filesystem;

TEST(GamePictures, TheDocsScriptMakesEveryPictureAtItsSize)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
    TempFolder out;
    const std::string command = "'" + std::string(CLAVORUNE_GAME_PICTURES) + "' '" + stage + "' '" +
                                out.Path().string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::vector<std::pair<std::string, std::pair<u32, u32>>> expected;
    for (const char* name : {"level-1", "level-2", "level-3", "level-4", "level-5", "level-6", "held-note",
                             "wrong-key", "late-key", "hidden-revealed", "played-range", "results-3", "results-16",
                             "help", "browser-books", "browser-songs", "end-panel", "other-hand"}) {
        expected.push_back({name, {1280, 720}});
    }
    for (const auto& [size, width, height] :
         std::vector<std::tuple<std::string, u32, u32>>{{"1024x768", 1024, 768}, {"800x800", 800, 800},
                                                         {"1280x200", 1280, 200}}) {
        expected.push_back({"level-5-" + size, {width, height}});
        expected.push_back({"level-6-" + size, {width, height}});
    }
    for (const auto& [name, size] : expected) {
        BG_Png png;
        ASSERT_TRUE(BG_ReadPng((out.Path() / (name + ".png")).string(), png)) << name;
        EXPECT_EQ(png.mWidth, size.first) << name;
        EXPECT_EQ(png.mHeight, size.second) << name;
    }
    u32 made = 0;
    for (const auto& entry : fs::directory_iterator(out.Path())) {
        made += entry.path().extension() == ".png" ? 1 : 0;
    }
    EXPECT_EQ(made, expected.size());
}
