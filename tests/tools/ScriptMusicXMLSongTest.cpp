// MusicXML scores in a book of the learner's folder, through the scripted
// driver: the browser lists them with their titles and composers (an .xml
// file that holds no score is no song), Enter imports one and it is played
// along to the end with every note right, and the next start opens it
// again as the current song.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/PlayAlong.h"
#include "common/ScriptRun.h"
#include "common/ScriptSession.h"
#include "midi/musicxml/MXLBytes.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const char* name)
{
    const char* root = std::getenv("CLAVORUNE_SOURCE_DIR");
    std::ifstream file(std::string(root ? root : ".") + "/tests/midi/musicxml/scores/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(ScriptMusicXMLSong, AScoreInTheLearnersBookIsListedOpenedAndPlayedToTheEnd)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    if (!stage) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    TempFolder work;
    fs::create_directories(work.Path() / "Songs");
    fs::create_directory_symlink(fs::path(stage) / "Data", work.Path() / "Data");
    fs::copy_file(fs::path(stage) / "settings.conf", work.Path() / "settings.conf");
    BG_ScriptRunner runner;
    const fs::path book = runner.DataFolder() / "Tarnwickhold/Clavorune/Songs/Notation";
    TempFolder::Write(book / "Little Waltz.musicxml", Fixture("Little Waltz.musicxml"));
    TempFolder::Write(book / "Boat.MXL",
                      ZipBytes({{"META-INF/container.xml", ContainerXML("Boat.xml")},
                                {"Boat.xml", Fixture("Two Hands.musicxml")}}));
    TempFolder::Write(book / "catalogue.xml", "<?xml version=\"1.0\"?><catalogue/>");

    BG_ScriptSession session(runner.ConfigFolder(), {"--size", "320x180", "--frame-ms", "10"}, work.Path());
    session.Send("press F");
    session.Send("press Return");  // the book
    nlohmann::json state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_EQ(state["captions"],
              nlohmann::json::parse(R"(["Mira Holm  ... Little Waltz", "Traditional  ... Boat Song"])"));
    session.Send("press Return");  // the song
    session.Send("frames 2");
    state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["boxes"].empty()) << state["boxes"];
    EXPECT_EQ(state["book"], "Notation");
    EXPECT_EQ(state["song"], "Little Waltz");
    EXPECT_EQ(state["total"], "20");
    // Five measures of 3/4 at 96 a minute: under 10 s, 1,000 frames.
    state = BG_PlayPerfectly(session, state, 4000);
    ASSERT_TRUE(state.is_object()) << "the driver ended early: " << session.Errors();
    EXPECT_EQ(state["finished"], true);
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(state["right"], state["total"]);
    EXPECT_EQ(session.Finish(), 0) << session.Errors();

    // The next start opens it again.
    BG_ScriptResult next = runner.Run("state\n", "", false, work.Path());
    ASSERT_EQ(next.mStatus, 0) << next.mErrors;
    EXPECT_EQ(next.mStates.at(0)["song"], "Little Waltz");
    EXPECT_EQ(next.mStates.at(0)["book"], "Notation");
}

TEST(ScriptMusicXMLSong, ABrokenScoreShowsTheErrorBoxWithWhereItBreaks)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    if (!stage) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    TempFolder folder;
    const std::string waltz = Fixture("Little Waltz.musicxml");
    const std::string song = folder.Path("Cut Waltz.musicxml");
    TempFolder::Write(song, waltz.substr(0, waltz.find("</part>")));
    BG_ScriptRunner runner;
    BG_ScriptSession session(runner.ConfigFolder(), {"--size", "160x120", "--song", song});
    const nlohmann::json state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    ASSERT_EQ(state["boxes"].size(), 1u) << state["boxes"];
    EXPECT_EQ(state["boxes"][0]["caption"], "ERROR READ MUSIC FILE");
    const std::string text = state["boxes"][0]["text"];
    EXPECT_NE(text.find("Error import MusicXML file " + song + ":\n not well-formed XML at line"), std::string::npos)
        << text;
    EXPECT_EQ(state["song"], "");
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

}  // namespace
