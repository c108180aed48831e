// The driver's script lines: commands with their arguments, key names and
// combinations, and the reasons given for bad lines.
#include <gtest/gtest.h>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "platform/KeyCodes.h"
#include "tools/script/ScriptCommand.h"
#include "tools/script/ScriptState.h"

namespace {

struct GoodLine {
    const char* text;
    BG_ScriptVerb verb;
    u32 first;
    u32 second;
};

TEST(ScriptCommand, ReadsEveryCommandWithItsNumbers)
{
    const GoodLine lines[] = {
        {"frames 30", BG_ScriptVerb::Frames, 30, 0},
        {"  run 250   # a quarter at 60 bpm", BG_ScriptVerb::Run, 250, 0},
        {"on 60", BG_ScriptVerb::On, 60, 100},
        {"on 127 1", BG_ScriptVerb::On, 127, 1},
        {"off 0", BG_ScriptVerb::Off, 0, 0},
        {"resize 800 0", BG_ScriptVerb::Resize, 800, 0},
        {"activate 1", BG_ScriptVerb::Activate, 1, 0},
        {"state", BG_ScriptVerb::State, 0, 0},
        {"quit\r", BG_ScriptVerb::Quit, 0, 0},
    };
    for (const GoodLine& line : lines) {
        BG_ScriptCommand command;
        ASSERT_TRUE(BG_ParseScriptLine(line.text, command)) << line.text;
        EXPECT_EQ(command.mVerb, line.verb) << line.text;
        EXPECT_EQ(command.mFirst, line.first) << line.text;
        EXPECT_EQ(command.mSecond, line.second) << line.text;
    }
}

TEST(ScriptCommand, BlankLinesAndCommentsAreNoCommand)
{
    for (const char* text : {"", "   ", "# only a comment", "\t# indented comment", "\r"}) {
        BG_ScriptCommand command;
        EXPECT_FALSE(BG_ParseScriptLine(text, command)) << '"' << text << '"';
    }
}

TEST(ScriptCommand, SnapshotTakesTheRestOfTheLineAsItsFile)
{
    BG_ScriptCommand command;
    ASSERT_TRUE(BG_ParseScriptLine("snapshot  pictures/first page.png  # the start", command));
    EXPECT_EQ(command.mVerb, BG_ScriptVerb::Snapshot);
    EXPECT_EQ(command.mFile, "pictures/first page.png");
}

struct KeyLine {
    const char* text;
    std::vector<u32> virtualKeys;
};

TEST(ScriptCommand, KeysAreSdlNamesJoinedWithPlus)
{
    const KeyLine lines[] = {
        {"press Ctrl+Return", {BG_VK::Control, BG_VK::Return}},
        {"press F1", {BG_VK::F1}},
        {"press 5", {0x35}},
        {"down a", {0x41}},
        {"up A", {0x41}},
        {"press Left Ctrl+Backspace", {BG_VK::Control, BG_VK::Back}},
        {"press ctrl+shift+space", {BG_VK::Control, BG_VK::Shift, BG_VK::Space}},
        {"press Enter", {BG_VK::Return}},
        {"press Esc", {BG_VK::Escape}},
        {"press Keypad +", {0x6B}},
        {"press Ctrl+Keypad +", {BG_VK::Control, 0x6B}},
        {"press Up", {BG_VK::Up}},
        {"press PageDown", {BG_VK::Next}},
    };
    for (const KeyLine& line : lines) {
        BG_ScriptCommand command;
        ASSERT_TRUE(BG_ParseScriptLine(line.text, command)) << line.text;
        std::vector<u32> virtualKeys;
        for (const BG_ScriptKey& key : command.mKeys) {
            virtualKeys.push_back(key.mVirtualKey);
            EXPECT_EQ(BG_VirtualKeyFromSdl(key.mSdlKey), key.mVirtualKey) << line.text;
        }
        EXPECT_EQ(virtualKeys, line.virtualKeys) << line.text;
    }
}

struct BadLine {
    const char* text;
    const char* reason;
};

TEST(ScriptCommand, BadLinesAreRefusedWithTheirReason)
{
    const BadLine lines[] = {
        {"jump 3", "unknown command \"jump\""},
        {"Frames 3", "unknown command \"Frames\""},
        {"frames", "frames: missing N"},
        {"frames 3x", "frames: N \"3x\" is not a number"},
        {"frames -1", "frames: N \"-1\" is not a number"},
        {"frames 4294967296", "frames: N \"4294967296\" is not a number"},
        {"run 1.5", "run: MS \"1.5\" is not a number"},
        {"on 128", "on: PITCH 128 is outside 0 to 127"},
        {"on 60 0", "on: VELOCITY 0 is outside 1 to 127"},
        {"on 60 100 7", "on: unexpected \"7\""},
        {"off", "off: missing PITCH"},
        {"resize 640", "resize: missing H"},
        {"resize 9000 480", "resize: W 9000 is outside 0 to 8192"},
        {"activate 2", "activate: flag 2 is outside 0 to 1"},
        {"state now", "state: unexpected \"now\""},
        {"press", "press: missing KEY"},
        {"press Nope", "unknown key \"Nope\""},
        {"press Ctrl+Nope", "unknown key \"Nope\""},
        {"press Ctrl+", "unknown key \"Ctrl+\""},
        {"down +Return", "empty key name in \"+Return\""},
        {"press Mute", "unknown key \"Mute\""},  // an SDL key the game has no code for
        {"snapshot", "snapshot: missing FILE.png"},
    };
    for (const BadLine& line : lines) {
        BG_ScriptCommand command;
        try {
            BG_ParseScriptLine(line.text, command);
            ADD_FAILURE() << line.text << " was taken";
        } catch (const BG_ScriptLineError& error) {
            EXPECT_EQ(std::string(error.what()), line.reason) << line.text;
        }
    }
}

TEST(ScriptState, ReportIsOneJsonLineWithEveryField)
{
    BG_ScriptReport report;
    report.mGame.mTime = 1500;
    report.mGame.mStopped = true;
    report.mGame.mLevel = 5;
    report.mGame.mHand = 2;
    report.mGame.mRight = "3";
    report.mGame.mTotal = "OF 12";
    report.mGame.mWatch = 1.25;
    report.mGame.mCaptions = {"Tests  ... Scale"};
    report.mGame.mSong = "Caf\xe9 \"Tune\"\n";  // a Latin-1 byte, a quote, a line break
    report.mGame.mDue.push_back({64, true, 1000, 0.5f, 0.75f, false, true, false, false, true});
    report.mClock = 1600;
    report.mMidi = {{0x90, 64, 79}};
    report.mBoxes = {{"ERROR READ MUSIC FILE", "line 1\nline 2"}};

    const std::string text = BG_ScriptReportJson(report);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const nlohmann::json json = nlohmann::json::parse(text);
    for (const char* field : {"time", "stopped", "finished", "level", "hand", "right", "total", "successes",
                              "failures", "watch", "help", "library", "captions", "book", "song", "start", "end", "due",
                              "midi", "boxes"}) {
        EXPECT_TRUE(json.contains(field)) << field;
    }
    EXPECT_EQ(json["time"], 1500);
    EXPECT_EQ(json["stopped"], true);
    EXPECT_EQ(json["level"], 5);
    EXPECT_EQ(json["total"], "OF 12");
    EXPECT_DOUBLE_EQ(json["watch"].get<double>(), 1.25);
    EXPECT_EQ(json["captions"], nlohmann::json::parse(R"(["Tests  ... Scale"])"));
    EXPECT_EQ(json["song"], "Caf\xef\xbf\xbd \"Tune\"\n");
    const nlohmann::json& note = json["due"].at(0);
    EXPECT_EQ(note["pitch"], 64);
    EXPECT_EQ(note["hand"], "left");
    EXPECT_EQ(note["time"], 1000);
    EXPECT_DOUBLE_EQ(note["pos"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(note["hold"].get<double>(), 0.75);
    EXPECT_EQ(note["held"], true);
    EXPECT_EQ(note["failed"], false);
    EXPECT_EQ(note["visible"], true);
    EXPECT_EQ(json["midi"], nlohmann::json::parse("[[144,64,79]]"));
    EXPECT_EQ(json["boxes"].at(0)["caption"], "ERROR READ MUSIC FILE");
    EXPECT_EQ(json["boxes"].at(0)["text"], "line 1\nline 2");
}

}  // namespace
