// The real piano game on an offscreen GL context in the stage folder, with a
// frame clock the test advances, fake MIDI devices that record what is sent,
// a keyboard the test presses, message boxes captured, and a settings store
// of its own. Songs for a test are written from the text notation.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "game/FakeGameHost.h"
#include "game/ZuveDiradGame.h"
#include "midi/FakeMIDISystem.h"
#include "platform/KeyCodes.h"
#include "platform/OffscreenGL.h"
#include "common/TempFolder.h"
#include "render/DrawingSpace.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/TextStaffObjectFile.h"

class PianoGameHost : public ::testing::Test {
public:
    static constexpr u32 kWidth = 800;
    static constexpr u32 kHeight = 600;
    static constexpr u32 kFrameMs = 16;

    static BG_OffscreenGL& Context()
    {
        static std::unique_ptr<BG_OffscreenGL> context = std::make_unique<BG_OffscreenGL>(kWidth, kHeight);
        return *context;
    }

protected:
    void SetUp() override
    {
        Context().MakeCurrent();
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
        mWorkFolder = std::filesystem::current_path();
        std::filesystem::current_path(stage);
        mShippedSettings = TempFolder::Read(std::filesystem::path(stage) / "settings.conf");
        mMIDI.mOutput.mDevices = {{"Synth", BG_MIDITechnology::SoftwareSynth}};
        mMIDI.mInput.mDevices = {{"Piano", BG_MIDITechnology::MidiPort}};
        mHost.mWidth = kWidth;
        mHost.mHeight = kHeight;
    }
    void TearDown() override
    {
        Close();
        std::filesystem::current_path(mWorkFolder);
    }

    // The user's stored values (lines of the settings file).
    void Store(const std::string& userLines)
    {
        TempFolder::Write(mFolder.Path() / "settings.conf", mShippedSettings);
        TempFolder::Write(mFolder.Path() / "Tarnwickhold/Clavorune/2/settings.conf",
                          "[Tarnwickhold\\Clavorune\\2]\n" + userLines);
    }
    std::string UserSettings() { return TempFolder::Read(mFolder.Path() / "Tarnwickhold/Clavorune/2/settings.conf"); }

    // Starts the game as the entry routine does: settings read, Initialize,
    // settings closed, activated.
    BG_ZuveDiradGame& Start()
    {
        if (!std::filesystem::exists(mFolder.Path() / "settings.conf")) {
            Store("");
        }
        mRegistry = std::make_unique<BG_Registry>("Clavorune", mFolder.Path(), mFolder.Path() / "settings.conf");
        mHost.mSettings = mRegistry.get();
        mRegistry->OpenForReading();
        mGame = std::make_unique<BG_ZuveDiradGame>(mHost);
        // Songs played through are recorded in the test's folder, not the user's.
        mGame->mLesson.SetResultsLog(BG_ResultsLog(mFolder.Path() / "results.tsv"));
        mGame->mLesson.SetMeasureLog(BG_MeasureLog(mFolder.Path() / "measures.tsv"));
        if (!mLibraryFolder.empty()) {
            mGame->mLibraryImage.mFolder = mLibraryFolder;
        }
        BG_SetMIDINoteReceiver(mGame.get());
        mGame->Initialize();
        mRegistry->Close();
        mGame->SetActive(1);
        Frame();
        return *mGame;
    }
    // The closing of the program: the settings saved, the game deleted.
    void Close()
    {
        if (!mGame) {
            return;
        }
        mRegistry->OpenForWriting();
        mGame->SaveSettings();
        BG_DeleteGame(mGame.release());
        mRegistry->Flush();
        mRegistry->Close();
        mHost.mSettings = nullptr;
    }

    void Frame(u32 frames = 1)
    {
        for (u32 i = 0; i < frames; ++i) {
            mCounter.mNow += mFrameMs;
            ASSERT_EQ(mGame->Frame(), 1u);
        }
    }
    // Frames until ms have passed.
    void Run(u32 ms) { Frame((ms + mFrameMs - 1) / mFrameMs); }
    // Frames until the condition holds, at most a song's worth of time.
    template <typename Condition>
    bool RunUntil(Condition condition, u32 maxMs = 120000)
    {
        for (u32 t = 0; t <= maxMs; t += mFrameMs) {
            if (condition()) {
                return true;
            }
            Frame();
        }
        return condition();
    }

    // A key goes down or up as the window procedure reports it, and is
    // held or not as the keyboard's state says.
    void Hold(u32 virtualKey)
    {
        mKeys.mHeld.insert(virtualKey);
        mGame->KeyDown(virtualKey);
    }
    void Release(u32 virtualKey)
    {
        mKeys.mHeld.erase(virtualKey);
        mGame->KeyUp(virtualKey);
    }
    // A tap seen by the next frame; Ctrl is held with it when asked.
    void Press(u32 virtualKey, bool ctrl = false)
    {
        if (ctrl) {
            Hold(BG_VK::Control);
        }
        Hold(virtualKey);
        Release(virtualKey);
        Frame();
        if (ctrl) {
            Release(BG_VK::Control);
        }
        Frame();
    }
    // The piano, through the MIDI input callback's path.
    void On(u32 pitch, u32 velocity = 100) { mGame->NoteOn(pitch, velocity); }
    void Off(u32 pitch) { mGame->NoteOff(pitch); }

    // A song from the text notation, written as a binary song file (into a
    // book of the test's library when one is named).
    std::string Song(const std::string& name, const std::string& text, const std::string& book = "")
    {
        BG_StaffObjectArray score;
        BG_TextStaffObjectFile reader;
        reader.ReadText(name + ".msc", text, score);
        std::filesystem::path folder = mFolder.Path();
        if (!book.empty()) {
            mLibraryFolder = (mFolder.Path() / "Songs").string();
            folder = mFolder.Path() / "Songs" / book;
            std::filesystem::create_directories(folder);
        }
        const std::string path = (folder / (name + ".kvs")).string();
        BG_BinStaffObjectFile writer;
        writer.Write(path, score);
        return path;
    }

    // The due note of a pitch, or null.
    const BG_MusicNote* Due(u32 pitch)
    {
        for (const BG_StaffObject* object : mGame->DueList()) {
            if (object->IsNote() && static_cast<const BG_MusicNote*>(object)->mNote == pitch) {
                return static_cast<const BG_MusicNote*>(object);
            }
        }
        return nullptr;
    }

    // Note-on messages sent on a channel: (pitch, velocity).
    std::vector<std::pair<u32, u32>> NotesOn(u32 channel)
    {
        std::vector<std::pair<u32, u32>> notes;
        for (u32 message : mMIDI.mOutput.Sent()) {
            const u32 status = message & 0xFF;
            const u32 velocity = (message >> 16) & 0xFF;
            if (status == (0x90 | channel) && velocity != 0) {
                notes.emplace_back((message >> 8) & 0xFF, velocity);
            }
        }
        return notes;
    }

    // Draws the current frame and writes it for a look.
    std::vector<u8> Pixels()
    {
        mCounter.mNow += mFrameMs;
        mGame->Frame();
        return Context().ReadPixels();
    }

    FakeMIDISystem mMIDI;
    TempFolder mFolder;
    std::filesystem::path mWorkFolder;
    std::string mShippedSettings;
    BG_FakeGameHost mHost;
    BG_FakeAsyncKeys& mKeys = mHost.mKeys;
    BG_VirtualCounter& mCounter = mHost.mCounter;
    // How far each frame moves the clock; a long song is played in longer frames.
    u32 mFrameMs = kFrameMs;
    std::unique_ptr<BG_Registry> mRegistry;
    // The library's folder when not the stage's "Songs".
    std::string mLibraryFolder;
    std::unique_ptr<BG_ZuveDiradGame> mGame;
};
