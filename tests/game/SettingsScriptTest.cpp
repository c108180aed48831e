// What the game keeps for its next start, through the scripted driver: kept
// as the learner changes it, so that a kill loses only the last moment, in
// few writes; and the settings files a learner edited or protected, which
// stop the start or the saving with a box that says why.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ScriptRun.h"
#include "common/ScriptSession.h"
#include "common/ScriptWorkFolder.h"
#include "common/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const char* const kSong =
    "TITLE Kept Song\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\n"
    "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 16 32\nNOTE 65 0 16 48\n";
constexpr const char* kOpenForReading =
    "Error to Open Application Registry\nfor Reading.\nPlease check Registry access permission setting\n";
constexpr const char* kOpenForWriting =
    "Error to Open Application Registry\nfor Writing.\nPlease check Registry access permission setting\n";

class SettingsScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        mWork = mFolder.Path() / "work";
        BG_MakeScriptWorkFolder(mWork, kSong);
    }
    std::unique_ptr<BG_ScriptSession> Session()
    {
        return std::make_unique<BG_ScriptSession>(mRunner.ConfigFolder(),
                                                  std::vector<std::string>{"--size", "320x180", "--frame-ms", "8"}, mWork);
    }
    std::string Settings() const { return TempFolder::Read(mRunner.UserSettingsFile()); }
    ino_t SettingsInode() const
    {
        struct stat info {};
        return ::stat(mRunner.UserSettingsFile().c_str(), &info) == 0 ? info.st_ino : 0;
    }

    TempFolder mFolder;
    fs::path mWork;
    BG_ScriptRunner mRunner;
};

TEST_F(SettingsScript, WhatTheLearnerChangesIsStoredWithinASecondSoAKillLosesNothingOlder)
{
    auto session = Session();
    session->Send("press F");       // the browser, on its books
    session->Send("press Return");  // "Book"
    session->Send("press Return");  // its song
    session->Send("press -");
    session->Send("press -");   // 80 %
    session->Send("press M");
    session->Send("run 1000");
    const nlohmann::json state = session->State();
    ASSERT_TRUE(state.is_object()) << session->Errors();
    ASSERT_EQ(state["song"], "Kept Song");
    ASSERT_EQ(state["speed"], 80);
    session.reset();  // SIGKILL: no closing

    const std::string kept = Settings();
    EXPECT_NE(kept.find("\"Current Book\"=\"Book\""), std::string::npos) << kept;
    EXPECT_NE(kept.find("\"Current Song\"=\"Kept Song\""), std::string::npos) << kept;
    EXPECT_NE(kept.find("\"Metronome\"=dword:00000001"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\"Practice Speeds\"=\"80\\tBook\\tKept Song"), std::string::npos) << kept;

    session = Session();
    const nlohmann::json again = session->State();
    ASSERT_TRUE(again.is_object()) << session->Errors();
    EXPECT_EQ(again["song"], "Kept Song");
    EXPECT_EQ(again["speed"], 80);
    EXPECT_EQ(again["metronome"], true);
    EXPECT_EQ(session->Finish(), 0) << session->Errors();
}

TEST_F(SettingsScript, ABurstOfChangesIsWrittenOnceAndNothingUnchangedIsWritten)
{
    auto session = Session();
    session->Send("run 2000");
    ASSERT_TRUE(session->State().is_object()) << session->Errors();
    EXPECT_FALSE(fs::exists(mRunner.UserSettingsFile())) << "nothing changed, nothing written: " << Settings();

    // Ten presses in 160 ms of the game's clock; a new file each write.
    std::set<ino_t> files;
    for (int press = 0; press < 10; ++press) {
        session->Send(press % 2 == 0 ? "press -" : "press M");
        ASSERT_TRUE(session->State().is_object()) << session->Errors();
        files.insert(SettingsInode());
    }
    files.erase(0);
    EXPECT_LE(files.size(), 1u) << "at most one write in less than the time between two";
    session->Send("run 600");
    ASSERT_TRUE(session->State().is_object());
    EXPECT_NE(Settings().find("\"Practice Speeds\"=\"50"), std::string::npos) << Settings();
    EXPECT_EQ(session->Finish(), 0) << session->Errors();
}

TEST_F(SettingsScript, ALineTheLearnerBrokeStopsTheStartWithTheFileTheLineAndTheReason)
{
    TempFolder::Write(mRunner.UserSettingsFile(), "\"ABC\"=dword:00000000\n; mine\n\"ABC\"=dword:00000001\n");
    const BG_ScriptResult result = mRunner.Run("state\n", "", false, mWork);
    EXPECT_EQ(result.mStatus, 1);
    EXPECT_NE(result.mErrors.find(std::string("ERROR: ") + kOpenForReading + mRunner.UserSettingsFile().string() +
                                  ": line 3: the value \"ABC\" appears twice"),
              std::string::npos)
        << result.mErrors;
}

TEST_F(SettingsScript, ASettingsFileMadeReadOnlyIsLeftAsItIsAndTheClosingSaysWhy)
{
    const std::string mine = "; mine, not to be changed\n\"ABC\"=dword:00000001\n";
    TempFolder::Write(mRunner.UserSettingsFile(), mine);
    fs::permissions(mRunner.UserSettingsFile(), fs::perms(0444));
    const BG_ScriptResult result = mRunner.Run("press M\nrun 1000\nstate\n", "", false, mWork);
    EXPECT_EQ(result.mStatus, 1);
    ASSERT_EQ(result.mStates.size(), 1u) << result.mErrors;
    EXPECT_NE(result.mErrors.find(std::string("ERROR AT CLOSING: ") + kOpenForWriting +
                                  mRunner.UserSettingsFile().string() + " is read-only (its permissions are 0444)"),
              std::string::npos)
        << result.mErrors;
    EXPECT_EQ(Settings(), mine);
    EXPECT_EQ(fs::status(mRunner.UserSettingsFile()).permissions(), fs::perms(0444));
}

}  // namespace
