// The entry routine in this process, on a real window: the order of the
// start-up and shut-down, the two guarded blocks and what they show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Error.h"
#include "app/FakeQueue.h"
#include "app/GLWindow.h"
#include "platform/Registry.h"
#include "app/Shell.h"
#include "game/ClearScreenGame.h"
#include "midi/FakeMIDISystem.h"
#include "midi/MIDIDevices.h"
#include "platform/MessageBox.h"
#include "common/TempFolder.h"

namespace {

enum class Fault { None, InLoadGameResources, InUpdate, UnknownInUpdate, AtClosing };

class BG_FaultyGame : public BG_ClearScreenGame {
public:
    BG_FaultyGame(BG_GameHost& host, Fault fault) : BG_ClearScreenGame(host), mFault(fault) {}
    // A refused write in the closing step is shown, and the game is still deleted.
    void SaveSettings() override
    {
        BG_ClearScreenGame::SaveSettings();
        if (mFault == Fault::AtClosing) {
            throw BG_Error("Error to Write Registry Value \"X\"");
        }
    }
    void LoadGameResources() override
    {
        if (mFault == Fault::InLoadGameResources) {
            throw std::bad_alloc();
        }
    }
    u32 Update(u32 elapsedMs) override
    {
        if (mFault == Fault::InUpdate) {
            throw BG_Error("BG_FaultyGame::Update: broken");
        }
        if (mFault == Fault::UnknownInUpdate) {
            throw 42;
        }
        return BG_ClearScreenGame::Update(elapsedMs);
    }

private:
    Fault mFault;
};

class Entry : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (scripts/test runs the tests under xvfb-run)";
        }
        BG_SetMessageBoxSink([this](const std::string& caption, const std::string& text, BG_BoxIcon icon) {
            mBoxes.push_back(caption + ": " + text);
            EXPECT_EQ(icon, BG_BoxIcon::Exclamation);
        });
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
        mInstallation = std::filesystem::path(stage) / "settings.conf";
        // The game reads its pictures from the working folder, as it runs.
        mWorkFolder = std::filesystem::current_path();
        std::filesystem::current_path(stage);
        mMIDI.mOutput.mDevices = {{"Out", BG_MIDITechnology::MidiPort}};
        mMIDI.mInput.mDevices = {{"In", BG_MIDITechnology::MidiPort}};
    }
    void TearDown() override
    {
        BG_SetMessageBoxSink(nullptr);
        if (!mWorkFolder.empty()) {
            std::filesystem::current_path(mWorkFolder);
        }
    }

    u32 Run(Fault fault, std::function<BG_ScreenGame*(BG_GameHost&)> makeGame = nullptr)
    {
        if (!makeGame) {
            makeGame = [fault](BG_GameHost& host) { return new BG_FaultyGame(host, fault); };
        }
        BG_Registry registry("Clavorune", mFolder.Path(), mInstallation);
        BG_GLWindow window;
        BG_EntryParts parts{window, registry, mQueue, nullptr, makeGame, ""};
        u32 exitCode = BG_RunEntry(parts);
        mWriteDisabled = registry.mWriteDisabled;
        EXPECT_EQ(window.mWnd, nullptr) << "the window is gone after the shut-down";
        EXPECT_EQ(gCurrentGame.load(), nullptr);
        EXPECT_EQ(registry.mOwnerWindow, nullptr);
        return exitCode;
    }
    std::string UserSettings() { return TempFolder::Read(mFolder.Path() / "Tarnwickhold/Clavorune/2/settings.conf"); }

    FakeMIDISystem mMIDI;
    TempFolder mFolder;
    std::filesystem::path mInstallation;
    std::filesystem::path mWorkFolder;
    BG_FakeQueue mQueue;
    std::vector<std::string> mBoxes;
    u32 mWriteDisabled = 0;
};

TEST_F(Entry, QuitCodeIsTheExitCodeAndTheSettingsAreWrittenBack)
{
    mQueue.PostMessage({BG_MessageType::Quit, 5, 0, 0});
    EXPECT_EQ(Run(Fault::None), 5u);
    EXPECT_TRUE(mBoxes.empty()) << mBoxes.front();
    EXPECT_NE(UserSettings().find("\"ABC\"=dword:00000001"), std::string::npos);
    // Activated once, so both devices were opened; the shut-down closed them
    // and took the game off the input before deleting it.
    EXPECT_EQ(mMIDI.mOutput.OpenCalls(), 1);
    EXPECT_EQ(mMIDI.mInput.OpenCalls(), 1);
    EXPECT_EQ(mMIDI.mOutput.OpenDevice(), -1);
    EXPECT_EQ(mMIDI.mInput.OpenDevice(), -1);
    EXPECT_EQ(BG_CurrentMIDINoteReceiver(), nullptr);
    EXPECT_TRUE(gMIDIDevices.mOutputNames.empty()) << "the device table is cleared with the game";
}

struct FaultCase {
    Fault fault;
    const char* box;
    // "ABC" goes back once the start has finished; a start that failed
    // half-way leaves the stored values alone.
    bool settingsSaved;
};

TEST_F(Entry, AnErrorIsShownOnceAndTheShutDownStillRuns)
{
    const FaultCase cases[] = {
        {Fault::InLoadGameResources, "MFC Exception: Out-of-memory exception", false},
        {Fault::InUpdate, "ERROR: BG_FaultyGame::Update: broken", true},
        {Fault::UnknownInUpdate, "ERROR: Unknown exception", true},
    };
    for (const FaultCase& c : cases) {
        mBoxes.clear();
        std::filesystem::remove_all(mFolder.Path() / "Tarnwickhold");
        EXPECT_EQ(Run(c.fault), 1u) << c.box;
        EXPECT_EQ(mBoxes, std::vector<std::string>{c.box});
        EXPECT_EQ(UserSettings().find("\"ABC\"=dword:00000001") != std::string::npos, c.settingsSaved) << c.box;
    }
}

TEST_F(Entry, ABoxThatCannotBeShownForWantOfMemoryLeavesItsTextOnStandardError)
{
    BG_SetMessageBoxSink([](const std::string&, const std::string&, BG_BoxIcon) { throw std::bad_alloc(); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(Fault::InUpdate), 1u) << "the shut-down ran";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("ERROR: BG_FaultyGame::Update: broken\n"), std::string::npos) << said;
}

TEST_F(Entry, NoGameObjectStopsTheStart)
{
    EXPECT_EQ(Run(Fault::None, [](BG_GameHost&) -> BG_ScreenGame* { return nullptr; }), 1u);
    EXPECT_EQ(mBoxes, std::vector<std::string>{"ERROR: No memory to allocate"});
}

TEST_F(Entry, AFailedWriteOfTheClosingStepIsShownAsAnErrorAtClosing)
{
    mQueue.PostMessage({BG_MessageType::Quit, 0, 0, 0});
    EXPECT_EQ(Run(Fault::AtClosing), 1u);
    EXPECT_EQ(mBoxes, std::vector<std::string>{"ERROR AT CLOSING: Error to Write Registry Value \"X\""});
    // The game was deleted all the same: its devices are closed and it is off the input.
    EXPECT_EQ(mMIDI.mInput.OpenDevice(), -1);
    EXPECT_EQ(BG_CurrentMIDINoteReceiver(), nullptr);
}

TEST_F(Entry, AStoreThatCannotBeOpenedForWritingOnlyDisablesTheWritesWhenNothingChanged)
{
    // A file where the user's settings folder should be.
    TempFolder::Write(mFolder.Path() / "Tarnwickhold", "not a folder");
    mQueue.PostMessage({BG_MessageType::Quit, 0, 0, 0});
    EXPECT_EQ(Run(Fault::None), 0u);
    EXPECT_TRUE(mBoxes.empty()) << mBoxes.front();
    EXPECT_EQ(mWriteDisabled, 1u);
}

TEST_F(Entry, WhatAStoreThatCannotBeWrittenLosesIsShownAtClosing)
{
    TempFolder::Write(mFolder.Path() / "Tarnwickhold", "not a folder");
    mQueue.PostMessage({BG_MessageType::KeyDown, 'I', 0, 0});  // Italian names, where "ABC" was 1
    mQueue.PostMessage({BG_MessageType::Quit, 0, 0, 0});
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(Fault::None), 1u);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(mBoxes.size(), 1u);
    const std::string expected = "ERROR AT CLOSING: Error to Open Application Registry\nfor Writing.\n"
                                 "Please check Registry access permission setting\ncannot create " +
                                 (mFolder.Path() / "Tarnwickhold/Clavorune/2").string();
    EXPECT_EQ(mBoxes[0].substr(0, expected.size()), expected) << mBoxes[0];
}

}  // namespace
