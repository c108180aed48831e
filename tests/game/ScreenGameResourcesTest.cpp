// What every game loads and how it plays the learner's piano: the MIDI
// devices chosen from the stored names, the pictures, note names, font and
// help label from the stage, and the devices opened while the game is
// active. Runs with an offscreen GL context in the stage folder; the MIDI
// devices are the in-process fakes except where the machine's own are meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "platform/Registry.h"
#include "game/ClearScreenGame.h"
#include "game/FakeGame.h"
#include "midi/FakeMIDISystem.h"
#include "midi/MIDIDevices.h"
#include "platform/Synthesizer.h"
#include "common/TempFolder.h"
#include "render/GLTest.h"
#include "render/OutlineFont.h"

namespace fs = std::filesystem;

namespace {

constexpr u32 kNone = BG_MIDIDevices::kNone;

class ScreenGameResources : public BG_GLTest {
protected:
    void SetUp() override
    {
        BG_GLTest::SetUp();
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
        mStage = stage;
        mWorkFolder = fs::current_path();
        fs::current_path(mStage);
        mShippedSettings = TempFolder::Read(mStage / "settings.conf");
        mMIDI.mOutput.mDevices = {{"Port A", BG_MIDITechnology::MidiPort},
                                  {"Port B", BG_MIDITechnology::MidiPort},
                                  {"Clavorune Synthesizer", BG_MIDITechnology::SoftwareSynth}};
        mMIDI.mInput.mDevices = {{"Piano", BG_MIDITechnology::MidiPort}, {"Keys", BG_MIDITechnology::MidiPort}};
    }
    void TearDown() override
    {
        mGame.reset();
        mRegistry.reset();
        mHost.mSettings = nullptr;
        fs::current_path(mWorkFolder);
        BG_GLTest::TearDown();
    }

    // A store of the shipped first values with the user's own lines on top,
    // open for reading as during the start.
    void Store(const std::string& userLines, const std::string& installation = "")
    {
        mGame.reset();
        mRegistry.reset();
        fs::path installationFile = mFolder.Path() / "settings.conf";
        TempFolder::Write(installationFile, installation.empty() ? mShippedSettings : installation);
        TempFolder::Write(mFolder.Path() / "Tarnwickhold/Clavorune/2/settings.conf",
                          "[Tarnwickhold\\Clavorune\\2]\n" + userLines);
        mRegistry = std::make_unique<BG_Registry>("Clavorune", mFolder.Path(), installationFile);
        mRegistry->OpenForReading();
        mHost.mSettings = mRegistry.get();
    }
    BG_ClearScreenGame& NewGame()
    {
        mGame = std::make_unique<BG_ClearScreenGame>(mHost);
        mHost.mWidth = kWidth;
        mHost.mHeight = kHeight;
        return *mGame;
    }
    std::vector<u32> SentNotes()
    {
        std::vector<u32> notes;
        for (u32 message : mMIDI.mOutput.Sent()) {
            u32 kind = message & 0xF0;
            if (kind == 0x80 || kind == 0x90) {
                notes.push_back(message);
            }
        }
        return notes;
    }

    FakeMIDISystem mMIDI;
    TempFolder mFolder;
    fs::path mStage, mWorkFolder;
    std::string mShippedSettings;
    std::unique_ptr<BG_Registry> mRegistry;
    BG_FakeGameHost mHost;
    BG_FakeAsyncKeys& mKeys = mHost.mKeys;
    std::unique_ptr<BG_ClearScreenGame> mGame;
};

struct DeviceCase {
    const char* storedOutput;
    const char* storedInput;
    u32 output;
    u32 input;
};

TEST_F(ScreenGameResources, TheDevicesAreChosenByTheirStoredNamesWithTheSynthesizerForAnUnknownOutput)
{
    const DeviceCase cases[] = {
        {"", "", 2, 1},                      // the shipped settings: the synthesizer, the last input
        {"Gone Synth", "Gone Piano", 2, 1},  // not installed any more
        {"Port B", "Piano", 1, 0},
    };
    for (const DeviceCase& c : cases) {
        Store(std::string("\"MIDI Out\"=\"") + c.storedOutput + "\"\n\"MIDI In\"=\"" + c.storedInput + "\"\n");
        NewGame().Initialize();
        EXPECT_EQ(gMIDIDevices.mOutputDevice, c.output) << c.storedOutput;
        EXPECT_EQ(gMIDIDevices.mInputDevice, c.input) << c.storedInput;
        EXPECT_EQ(gMIDIDevices.mOutputNames.size(), 3u);
        EXPECT_EQ(mMIDI.mOutput.OpenCalls(), 0) << "loading selects, activating opens";
    }
    mGame.reset();
    EXPECT_TRUE(gMIDIDevices.mOutputNames.empty()) << "the game clears the device table when it ends";
    EXPECT_EQ(gMIDIDevices.mOutputDevice, kNone);
}

TEST_F(ScreenGameResources, TheMachinesOwnDevicesWithTheShippedSettingsChooseASynthesizer)
{
    BG_MIDI::SetBackends(nullptr, nullptr);
    Store("");
    NewGame().Initialize();
    ASSERT_NE(gMIDIDevices.mOutputDevice, kNone);
    ASSERT_FALSE(gMIDIDevices.mOutputNames.empty());
    EXPECT_EQ(gMIDIDevices.mOutputNames.back(), BG_SynthMIDIOutput::kName) << "the built-in one is always there";
    BG_MIDIDeviceCaps caps;
    ASSERT_EQ(BG_MIDI::OutputBackend().Capabilities(gMIDIDevices.mOutputDevice, caps), 0u);
    EXPECT_NE(caps.mTechnology, BG_MIDITechnology::MidiPort)
        << gMIDIDevices.mOutputNames[gMIDIDevices.mOutputDevice] << " is a port, not a synthesizer";
}

TEST_F(ScreenGameResources, LoadingFillsThePicturesNoteNamesSwitchesFontAndHelpLabel)
{
    Store("\"ABC\"=dword:00000001\n\"Piano Key Sound\"=dword:00000000\n");
    BG_ClearScreenGame& game = NewGame();
    game.Initialize();

    const BG_Bitmap* shared[] = {gSharedBitmaps.mBlank,      gSharedBitmaps.mCircle, gSharedBitmaps.mTie,
                                 gSharedBitmaps.mBassClef,   gSharedBitmaps.mTrebleClef,
                                 gSharedBitmaps.mSharp,      gSharedBitmaps.mFlat,   gSharedBitmaps.mNatural,
                                 &game.mParticleTexture};
    for (const BG_Bitmap* bitmap : shared) {
        ASSERT_NE(bitmap, nullptr);
        EXPECT_NE(bitmap->mTexture, 0u);
    }
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(game.mSharedBitmaps.ItalianName(i), nullptr);
        EXPECT_NE(game.mSharedBitmaps.ItalianName(i)->mTexture, game.mSharedBitmaps.LetterName(i)->mTexture);
        EXPECT_EQ(gSharedBitmaps.mNoteNames[i], game.mSharedBitmaps.LetterName(i)) << "\"ABC\" 1: letters";
    }
    EXPECT_EQ(game.mLetterNoteNames, 1u);
    game.KeyDown('I');
    game.KeyUp('I');
    game.Frame();
    EXPECT_EQ(game.mLetterNoteNames, 0u);
    EXPECT_EQ(gSharedBitmaps.mNoteNames[0], game.mSharedBitmaps.ItalianName(0));
    game.KeyDown('A');
    game.KeyUp('A');
    game.Frame();
    EXPECT_EQ(gSharedBitmaps.mNoteNames[6], game.mSharedBitmaps.LetterName(6));

    EXPECT_EQ(game.mKeyboard.mKeySound.load(), 0u) << "from \"Piano Key Sound\"";
    EXPECT_NE(gOutlineFont.mListBase, 0u);
    EXPECT_EQ(static_cast<const std::string&>(game.mHelpLabel), "F1 - Help");
    EXPECT_FLOAT_EQ(game.mHelpLabel.mWidth, 0.016f);
    EXPECT_FLOAT_EQ(game.mHelpLabel.mHeight, 0.016f);
    EXPECT_EQ(game.mHelpLabel.mAlign, 2);
    EXPECT_FLOAT_EQ(game.mHelpLabel.mRed, 0.0f);
    EXPECT_FLOAT_EQ(game.mHelpLabel.mBlue, 1.0f);

    // A second game in the same process finds the font built and loads the rest anew.
    Store("");
    NewGame().Initialize();
    EXPECT_EQ(gSharedBitmaps.mNoteNames[0], mGame->mSharedBitmaps.LetterName(0)) << "the shipped \"ABC\" is 1";
    mGame.reset();
    EXPECT_EQ(gSharedBitmaps.mBlank, nullptr) << "the pictures go with the game that owns them";
}

TEST_F(ScreenGameResources, AMissingPictureOrSettingStopsTheLoadingWithItsError)
{
    // A working folder of links to the stage's pictures, one of them missing.
    fs::path work = mFolder.Path() / "work";
    fs::create_directories(work / "Data");
    for (const fs::directory_entry& entry : fs::directory_iterator(mStage / "Data")) {
        if (entry.path().filename() != "do_mask.bmp") {
            fs::create_symlink(entry.path(), work / "Data" / entry.path().filename());
        }
    }
    fs::current_path(work);
    Store("");
    try {
        NewGame().Initialize();
        FAIL() << "loaded without Data/do_mask.bmp";
    } catch (const BG_Error& error) {
        EXPECT_EQ(error, "Error to read bitmap from\nData/do_image.bmp\n and \nData/do_mask.bmp\n"
                         "Error to read mask bitmap file\nData/do_mask.bmp");
    }

    fs::current_path(mStage);
    std::string settings = mShippedSettings;
    size_t line = settings.find("\"Piano Key Sound\"");
    ASSERT_NE(line, std::string::npos);
    settings.erase(line, settings.find('\n', line) + 1 - line);
    Store("", settings);
    try {
        NewGame().Initialize();
        FAIL() << "loaded without \"Piano Key Sound\"";
    } catch (const BG_Error& error) {
        EXPECT_EQ(error, "Error to Read Registery \"Piano Key Sound\"");
    }
}

TEST_F(ScreenGameResources, ActivatingOpensTheChosenDevicesAndDeactivatingClosesThem)
{
    Store("");
    BG_ClearScreenGame& game = NewGame();
    game.Initialize();
    game.Activate();
    EXPECT_EQ(mMIDI.mOutput.OpenDevice(), 2) << "the synthesizer";
    EXPECT_EQ(mMIDI.mInput.OpenDevice(), 1);
    EXPECT_TRUE(mMIDI.mInput.Deliver(Msg(0xFE, 0, 0))) << "the input is started";
    // Both instruments of the keyboard are set on the output.
    std::vector<u32> sent = mMIDI.mOutput.Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), Msg(0xC1, 1)), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), Msg(0xC5, 8)), sent.end());

    game.SetActive(0);  // the application lost the focus
    EXPECT_EQ(mMIDI.mOutput.OpenDevice(), -1);
    EXPECT_EQ(mMIDI.mInput.OpenDevice(), -1);
    EXPECT_FALSE(mMIDI.mInput.Deliver(Msg(0x90, 60, 100)));

    game.SetActive(1);  // and got it back
    EXPECT_EQ(mMIDI.mOutput.OpenDevice(), 2);
    EXPECT_EQ(mMIDI.mInput.OpenDevice(), 1);
    EXPECT_EQ(mMIDI.mOutput.OpenCalls(), 2);
    EXPECT_TRUE(mMIDI.Boxes().empty());
}

TEST_F(ScreenGameResources, DeactivatingReleasesAHeldKeyBeforeTheOutputCloses)
{
    Store("");
    BG_ClearScreenGame& game = NewGame();
    game.Initialize();
    BG_SetMIDINoteReceiver(&game);
    game.Activate();
    ASSERT_TRUE(mMIDI.mInput.Deliver(Msg(0x90, 64, 90)));
    mMIDI.mOutput.ClearSent();
    game.SetActive(0);
    EXPECT_EQ(SentNotes(), std::vector<u32>{Msg(0x81, 64, 64)});
    EXPECT_EQ(game.mKeyboard.LiveVelocity(64), 0u);
}

struct EchoCase {
    const char* keySound;
    std::vector<u32> sent;
};

TEST_F(ScreenGameResources, AKeyFromTheInputThreadSoundsThroughTheKeyboardEcho)
{
    const EchoCase cases[] = {
        {"1", {Msg(0x91, 60, 100), Msg(0x81, 60, 64)}},
        {"0", {Msg(0x81, 60, 64)}},  // no echo, but a held key is still released
    };
    for (const EchoCase& c : cases) {
        Store(std::string("\"Piano Key Sound\"=dword:0000000") + c.keySound + "\n");
        BG_ClearScreenGame& game = NewGame();
        game.Initialize();
        BG_SetMIDINoteReceiver(&game);
        game.Activate();
        mMIDI.mOutput.ClearSent();
        const auto play = [&](u32 message) {
            std::thread piano([&] { EXPECT_TRUE(mMIDI.mInput.Deliver(message)); });
            piano.join();
        };
        play(Msg(0x99, 60, 100));  // any channel counts
        EXPECT_EQ(SentNotes().size(), c.sent.size() - 1) << "echoed at once, before any frame";
        EXPECT_EQ(game.mKeyboard.LiveVelocity(60), 0u) << "the model takes the key in the next frame";
        game.Frame();
        EXPECT_EQ(game.mKeyboard.LiveVelocity(60), 100u) << c.keySound;
        play(Msg(0x90, 60, 0));  // velocity 0 releases
        EXPECT_EQ(SentNotes(), c.sent) << "\"Piano Key Sound\" " << c.keySound;
        game.Frame();
        EXPECT_EQ(game.mKeyboard.LiveVelocity(60), 0u);
        BG_DeleteGame(mGame.release());
        mMIDI.mOutput.ClearSent();
    }
}

TEST_F(ScreenGameResources, DeletingTheGameStopsTheInputAndTakesTheGameOffIt)
{
    Store("");
    BG_ClearScreenGame& game = NewGame();
    game.Initialize();
    BG_SetMIDINoteReceiver(&game);
    game.Activate();
    BG_DeleteGame(mGame.release());
    EXPECT_EQ(BG_CurrentMIDINoteReceiver(), nullptr);
    EXPECT_FALSE(mMIDI.mInput.Deliver(Msg(0x90, 60, 100)));
    EXPECT_EQ(mMIDI.mOutput.OpenDevice(), -1);
    EXPECT_FALSE(BG_MIDI::Input().IsOpen());
}

}  // namespace
