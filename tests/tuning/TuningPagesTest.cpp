// The settings pages' logic with a store, devices, display modes and
// controls of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/FakeDisplayModes.h"
#include "midi/FakeMIDISystem.h"
#include "tuning/FakeTuning.h"
#include "tuning/HelpTopics.h"
#include "tuning/PageMIDIInput.h"
#include "tuning/PageScreenResolution.h"
#include "tuning/PageSoundAndMIDI.h"
#include "tuning/TuningMIDIDevices.h"

namespace {

using Writes = std::vector<std::pair<std::string, BG_SettingsValue>>;

BG_SettingsValue Text(const std::string& text)
{
    return BG_SettingsValue::String(text);
}

BG_SettingsValue Number(u32 number)
{
    return BG_SettingsValue::Number(number);
}

// Everything a sheet holds, with the shipped values stored.
class TuningPagesTest : public ::testing::Test {
protected:
    TuningPagesTest()
    {
        mCurrent.mPartner = &mChange;
        mChange.mPartner = &mCurrent;
        mMIDI.mOutput.mDevices = {{"Midi Through Port-0", BG_MIDITechnology::MidiPort},
                                  {"Digital Piano MIDI 1", BG_MIDITechnology::MidiPort},
                                  {"Clavorune Synthesizer", BG_MIDITechnology::SoftwareSynth}};
        mMIDI.mInput.mDevices = {{"Midi Through Port-0", BG_MIDITechnology::MidiPort},
                                 {"Digital Piano MIDI 1", BG_MIDITechnology::MidiPort}};
        for (u32 k = 0; k < 12; ++k) {
            mModes.mModes.push_back({640 + 80 * k, 480 + 60 * k, 60, 32});
        }
        mStore.SetString("MIDI Out", "Digital Piano MIDI 1");
        mStore.SetString("MIDI Out Piano", "Clavorune Synthesizer");
        mStore.SetString("MIDI In", "Digital Piano MIDI 1");
        mStore.SetNumber("Change Resolution", 0);
        mStore.SetNumber("Display Mode", 0);
        mStore.SetNumber("Full Screen", 0);
    }

    void Enumerate() { mDevices.EnumerateDevices(); }
    void ShowAll()
    {
        Enumerate();
        mSound.Show();
        mInputPage.Show();
        mScreen.Show();
    }
    void OKAll()
    {
        mSound.OK();
        mInputPage.OK();
        mScreen.OK();
    }
    std::vector<std::string> BoxTexts(const std::string& caption)
    {
        std::vector<std::string> texts;
        for (const CapturedBox& box : mMIDI.Boxes()) {
            if (box.mCaption == caption) {
                texts.push_back(box.mText);
            }
        }
        return texts;
    }

    FakeMIDISystem mMIDI;  // also catches every box
    FakeTuningStore mStore;
    BG_TuningMIDIDevices mDevices;
    BG_FakeDisplayModes mModes;
    FakeCombo mOutput, mOutputPiano, mInput, mTolerance, mModeList;
    FakeCheck mCurrent, mChange, mFullScreen;
    BG_PageSoundAndMIDI mSound{mStore, mDevices, mOutput, mOutputPiano};
    BG_PageMIDIInput mInputPage{mStore, mDevices, mInput, mTolerance};
    BG_PageScreenResolution mScreen{mStore, mModes, {mCurrent, mChange, mModeList, mFullScreen}};
};

TEST_F(TuningPagesTest, PagesShowTheStoredChoicesAndOKWritesWhatTheUserChanged)
{
    mStore.SetNumber("Change Resolution", 1);
    mStore.SetNumber("Display Mode", 3);
    ShowAll();
    EXPECT_TRUE(mMIDI.Boxes().empty());
    EXPECT_EQ(mOutput.mItems, (std::vector<std::string>{"Midi Through Port-0", "Digital Piano MIDI 1",
                                                        "Clavorune Synthesizer"}));
    EXPECT_EQ(mOutputPiano.mItems, mOutput.mItems);
    EXPECT_EQ(mOutput.SelectedText(), "Digital Piano MIDI 1");
    EXPECT_EQ(mOutputPiano.SelectedText(), "Clavorune Synthesizer");
    EXPECT_EQ(mInput.SelectedText(), "Digital Piano MIDI 1");
    ASSERT_EQ(mModeList.mItems.size(), 12u);
    EXPECT_EQ(mModeList.mItems[3], "880 x 660, 60 Hz");
    EXPECT_EQ(mModeList.mSelected, 3);
    EXPECT_TRUE(mChange.GetCheck());
    EXPECT_FALSE(mCurrent.GetCheck());
    EXPECT_FALSE(mFullScreen.GetCheck());

    mOutput.SetCurSel(2);
    mModeList.SetCurSel(5);
    mFullScreen.Click();
    OKAll();
    EXPECT_EQ(mStore.mWrites, (Writes{{"MIDI Out", Text("Clavorune Synthesizer")},
                                      {"MIDI Out Piano", Text("Clavorune Synthesizer")},
                                      {"MIDI In", Text("Digital Piano MIDI 1")},
                                      {"Change Resolution", Number(1)},
                                      {"Display Mode", Number(5)},
                                      {"Full Screen", Number(1)}}));
    EXPECT_TRUE(mMIDI.Boxes().empty());
}

TEST_F(TuningPagesTest, PagesNeverShownWriteNothing)
{
    Enumerate();
    mInputPage.Show();
    OKAll();
    EXPECT_EQ(mStore.mWrites, (Writes{{"MIDI In", Text("Digital Piano MIDI 1")}}));
    EXPECT_TRUE(mOutput.mItems.empty()) << "the sound page was never initialised";
}

TEST_F(TuningPagesTest, FirstRunWithNothingStoredShowsOneBoxAPageAndWritesOnlyWhatLosesNothing)
{
    mStore.mValues.clear();
    ShowAll();
    EXPECT_EQ(BoxTexts("Registry Read Error"),
              (std::vector<std::string>{"Error to Read Registery \"MIDI Out\"", "Error to Read Registery \"MIDI In\"",
                                        "Error to Read Registery \"Change Resolution\""}));
    for (const CapturedBox& box : mMIDI.Boxes()) {
        EXPECT_EQ(box.mIcon, BG_BoxIcon::Information);
    }
    // The lists are filled before the failing reads; nothing is selected.
    EXPECT_EQ(mOutput.mItems.size(), 3u);
    EXPECT_EQ(mOutput.mSelected, -1);
    EXPECT_EQ(mInput.mSelected, -1);
    EXPECT_FALSE(mCurrent.GetCheck() || mChange.GetCheck() || mFullScreen.GetCheck());

    OKAll();
    EXPECT_EQ(mStore.mWrites, (Writes{{"Change Resolution", Number(0)}, {"Full Screen", Number(0)}}));
    EXPECT_EQ(BoxTexts("Registry Write Error").size(), 0u);
}

TEST_F(TuningPagesTest, AStoredModeOutsideTheListFallsBackToTheCurrentResolutionAndTheFirstMode)
{
    mStore.SetNumber("Change Resolution", 1);
    mStore.SetNumber("Display Mode", 99);
    Enumerate();
    mScreen.Show();
    EXPECT_TRUE(mCurrent.GetCheck());
    EXPECT_FALSE(mChange.GetCheck());
    EXPECT_EQ(mModeList.mSelected, 0);
    mScreen.OK();
    EXPECT_EQ(mStore.mWrites, (Writes{{"Change Resolution", Number(0)}, {"Full Screen", Number(0)}}));
}

TEST_F(TuningPagesTest, WithoutDisplayModesTheCurrentResolutionIsCheckedAndFullScreenShowsTheStoredFlag)
{
    mModes.mModes.clear();
    mStore.SetNumber("Change Resolution", 1);
    mStore.SetNumber("Full Screen", 1);
    mStore.mValues.erase("Display Mode");  // not read without modes
    mScreen.Show();
    EXPECT_TRUE(mMIDI.Boxes().empty());
    EXPECT_TRUE(mModeList.mItems.empty());
    EXPECT_TRUE(mCurrent.GetCheck());
    EXPECT_TRUE(mFullScreen.GetCheck());

    // Changing the resolution without a mode to change to keeps the desktop's.
    mChange.Click();
    mScreen.OK();
    EXPECT_EQ(mStore.mWrites, (Writes{{"Change Resolution", Number(0)}, {"Full Screen", Number(1)}}));
}

TEST_F(TuningPagesTest, TheListShowsTheModesOfTheDesktopsDepthOrderedAsTheGameOrdersThem)
{
    mModes.mDesktop = {1024, 768, 60, 24};
    mModes.mModes = {{1024, 768, 75, 24}, {800, 600, 60, 16}, {800, 600, 0, 24}, {1024, 768, 60, 24}};
    mScreen.Show();
    EXPECT_EQ(mModeList.mItems, (std::vector<std::string>{"800 x 600", "1024 x 768, 75 Hz", "1024 x 768, 60 Hz"}));
}

struct FallbackCase {
    const char* mName;
    std::vector<BG_InProcessMIDIDevice> mOutputs;
    const char* mExpected;
};

TEST_F(TuningPagesTest, AStoredOutputNoLongerInstalledPreselectsTheFirstSynthesizerElseTheFirstDevice)
{
    const FallbackCase cases[] = {
        {"synthesizer after ports",
         {{"Port A", BG_MIDITechnology::MidiPort}, {"FM", BG_MIDITechnology::FMSynth},
          {"Clavorune Synthesizer", BG_MIDITechnology::SoftwareSynth}},
         "FM"},
        {"ports only", {{"Port A", BG_MIDITechnology::MidiPort}, {"Port B", BG_MIDITechnology::MidiPort}}, "Port A"},
        // The synthesizer's position in the list, not its device number.
        {"unreadable device before the synthesizer",
         {{"Broken", BG_MIDITechnology::MidiPort, false}, {"Port A", BG_MIDITechnology::MidiPort},
          {"Clavorune Synthesizer", BG_MIDITechnology::SoftwareSynth}},
         "Clavorune Synthesizer"},
    };
    for (const FallbackCase& test : cases) {
        SCOPED_TRACE(test.mName);
        FakeMIDISystem midi;
        midi.mOutput.mDevices = test.mOutputs;
        FakeTuningStore store;
        store.SetString("MIDI Out", "Old Piano");
        store.SetString("MIDI Out Piano", "Old Piano");
        BG_TuningMIDIDevices devices;
        devices.EnumerateDevices();
        FakeCombo output, outputPiano;
        BG_PageSoundAndMIDI page(store, devices, output, outputPiano);
        page.Show();
        EXPECT_EQ(output.SelectedText(), test.mExpected);
        EXPECT_EQ(outputPiano.SelectedText(), test.mExpected);
        page.OK();
        EXPECT_EQ(store.mWrites,
                  (Writes{{"MIDI Out", Text(test.mExpected)}, {"MIDI Out Piano", Text(test.mExpected)}}));
    }
}

TEST_F(TuningPagesTest, DevicesThatCannotBeReadAreShownOnceEachAndLeftOut)
{
    mMIDI.mOutput.mDevices[1].mReadable = false;
    mMIDI.mInput.mDevices[0].mReadable = false;
    mStore.SetString("MIDI In", "Gone");
    ShowAll();
    const std::vector<CapturedBox> boxes = mMIDI.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].mCaption, "Failure to read output MIDI devices");
    EXPECT_EQ(boxes[1].mCaption, "Failure to read input MIDI devices");
    EXPECT_EQ(boxes[0].mIcon, BG_BoxIcon::Exclamation);
    EXPECT_FALSE(boxes[0].mText.empty());
    EXPECT_EQ(mOutput.mItems, (std::vector<std::string>{"Midi Through Port-0", "Clavorune Synthesizer"}));
    // The stored piano is gone, so the first synthesizer is chosen.
    EXPECT_EQ(mOutput.SelectedText(), "Clavorune Synthesizer");
    // An input that is not there falls back to the first in the list.
    EXPECT_EQ(mInput.mItems, (std::vector<std::string>{"Digital Piano MIDI 1"}));
    EXPECT_EQ(mInput.SelectedText(), "Digital Piano MIDI 1");
}

TEST_F(TuningPagesTest, WithoutDevicesTheListsStayEmptyAndNothingIsWritten)
{
    mMIDI.mOutput.mDevices.clear();
    mMIDI.mInput.mDevices.clear();
    ShowAll();
    EXPECT_TRUE(mMIDI.Boxes().empty());
    EXPECT_EQ(mOutput.mSelected, -1);
    EXPECT_EQ(mInput.mSelected, -1);
    mSound.OK();
    mInputPage.OK();
    EXPECT_TRUE(mStore.mWrites.empty());
}

// The early key tolerance on the input page: the stored length chosen (the
// game's 150 ms when none is stored, a length of its own listed in its
// place), written only once the user picks another; one that cannot be read
// fills no list and is never overwritten.
TEST_F(TuningPagesTest, TheEarlyKeyToleranceIsChosenFromALengthListAndWrittenOnlyWhenChanged)
{
    const std::vector<std::string> lengths = {"0 ms (a key counts only once its note is due)",
                                              "50 ms", "100 ms", "150 ms", "200 ms", "250 ms", "300 ms"};
    struct Case {
        const char* mName;
        std::function<void(FakeTuningStore&)> mStored;
        std::string mShown;
        i32 mPick;  // -1: no change
        Writes mWrites;
    };
    const std::vector<Case> cases = {
        {"nothing stored: the game's own", [](FakeTuningStore&) {}, "150 ms", -1, {}},
        {"stored and kept", [](FakeTuningStore& store) { store.SetNumber("Early Key Tolerance", 0); }, lengths[0], -1,
         {}},
        {"another picked", [](FakeTuningStore& store) { store.SetNumber("Early Key Tolerance", 100); }, "100 ms", 5,
         {{"Early Key Tolerance", Number(250)}}},
        {"a length of its own, listed in its place",
         [](FakeTuningStore& store) { store.SetNumber("Early Key Tolerance", 75); }, "75 ms", -1, {}},
        {"unreadable: no list, nothing written",
         [](FakeTuningStore& store) { store.SetString("Early Key Tolerance", "150"); }, "(none)", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        FakeTuningStore store;
        store.SetString("MIDI In", "Digital Piano MIDI 1");
        c.mStored(store);
        FakeCombo input;
        FakeCombo tolerance;
        BG_PageMIDIInput page(store, mDevices, input, tolerance);
        Enumerate();
        page.Show();
        EXPECT_EQ(tolerance.SelectedText(), c.mShown);
        if (c.mShown == "75 ms") {
            EXPECT_EQ(tolerance.mItems[2], "75 ms") << "between 50 and 100";
            EXPECT_EQ(tolerance.mItems.size(), 8u);
        } else if (c.mShown != "(none)") {
            EXPECT_EQ(tolerance.mItems, lengths);
        } else {
            EXPECT_TRUE(tolerance.mItems.empty());
        }
        if (c.mPick >= 0) {
            tolerance.SetCurSel(c.mPick);
        }
        store.mWrites.clear();
        page.OK();
        Writes written;
        for (const auto& write : store.mWrites) {
            if (write.first == "Early Key Tolerance") {
                written.push_back(write);
            }
        }
        EXPECT_EQ(written, c.mWrites);
    }
}

TEST_F(TuningPagesTest, AFailedReadStopsTheInitialisationAndKeepsWhatWasFilled)
{
    mStore.SetString("MIDI Out Piano", "a name that is far too long for the field");
    mStore.SetNumber("MIDI In", 3);
    mStore.SetString("Display Mode", "2");
    ShowAll();
    EXPECT_EQ(BoxTexts("Registry Read Error"),
              (std::vector<std::string>{"Registery \"MIDI Out Piano\" is Too Long to Read",
                                        "Wrong Type of Registry Value \"MIDI In\"",
                                        "Wrong Type of Registry Value \"Display Mode\""}));
    EXPECT_EQ(mOutput.SelectedText(), "Digital Piano MIDI 1");
    EXPECT_EQ(mOutputPiano.mSelected, -1);
    EXPECT_EQ(mModeList.mItems.size(), 12u);
    EXPECT_EQ(mModeList.mSelected, -1);
}

// The screen page's controls that its failed initialisation never set must
// not overwrite the stored values.
TEST_F(TuningPagesTest, AScreenPageWhoseInitialisationFailedKeepsTheValuesItNeverShowed)
{
    mStore.SetNumber("Change Resolution", 1);
    mStore.SetNumber("Display Mode", 4);
    mStore.SetString("Full Screen", "yes");
    mScreen.Show();
    EXPECT_EQ(BoxTexts("Registry Read Error"), (std::vector<std::string>{"Wrong Type of Registry Value \"Full Screen\""}));
    mScreen.OK();
    EXPECT_TRUE(mStore.mWrites.empty());

    // What the user then chooses is written, and only that.
    FakeTuningStore store;
    store.SetNumber("Change Resolution", 1);
    store.SetNumber("Display Mode", 4);
    store.SetString("Full Screen", "yes");
    FakeCheck current, change, fullScreen;
    current.mPartner = &change;
    change.mPartner = &current;
    FakeCombo modes;
    BG_PageScreenResolution page(store, mModes, {current, change, modes, fullScreen});
    page.Show();
    fullScreen.Click();
    page.OK();
    EXPECT_EQ(store.mWrites, (Writes{{"Full Screen", Number(1)}}));
    EXPECT_EQ(store.mValues["Change Resolution"], Number(1));
    EXPECT_EQ(store.mValues["Display Mode"], Number(4));
}

TEST_F(TuningPagesTest, AWriteFailureIsShownOnceAndKeepsTheValuesWrittenBeforeIt)
{
    ShowAll();
    mFullScreen.Click();
    mStore.mFailingWrites = {"MIDI Out Piano", "Change Resolution"};
    OKAll();
    EXPECT_EQ(BoxTexts("Registry Write Error"),
              (std::vector<std::string>{"Error to Write Registry Value \"MIDI Out Piano\"",
                                        "Error to Write Registry Value \"Change Resolution\""}));
    // Each failure ends its own page's step only.
    EXPECT_EQ(mStore.mWrites,
              (Writes{{"MIDI Out", Text("Digital Piano MIDI 1")}, {"MIDI In", Text("Digital Piano MIDI 1")}}));
    EXPECT_EQ(mStore.mValues["Full Screen"], Number(0));
}

TEST_F(TuningPagesTest, AFailureThatIsNotTheProgramsErrorIsAnUnknownError)
{
    mStore.mStrangeReads = {"MIDI In"};
    Enumerate();
    mInputPage.Show();
    EXPECT_EQ(BoxTexts("Registry Read Error"), (std::vector<std::string>{"Uknown error"}));
}

TEST_F(TuningPagesTest, PagesInitialiseOnceAndTheSoundPageOpensTheStore)
{
    Enumerate();
    mSound.Show();
    mSound.Show();
    EXPECT_EQ(mStore.mOpens, 1);
    EXPECT_EQ(mOutput.mItems.size(), 3u);
}

TEST(TuningHelpTest, PageContextsGiveTheirTopicsAndAnyOtherTheGeneralOne)
{
    const std::pair<u32, u32> cases[] = {{0x20081, 151}, {0x20085, 152}, {0x20082, 153},
                                         {0x20000, 150}, {0x20083, 150}, {0,       150}};
    for (const auto& [context, topic] : cases) {
        EXPECT_EQ(BG_HelpTopicFor(context), topic) << std::hex << context;
    }
    FakeTuningStore store;
    BG_TuningMIDIDevices devices;
    BG_FakeDisplayModes modes;
    FakeCombo a, b, c;
    FakeCheck d, e, f;
    EXPECT_EQ(BG_HelpTopicFor(BG_PageSoundAndMIDI(store, devices, a, b).HelpContextId()), 151u);
    EXPECT_EQ(BG_HelpTopicFor(BG_PageMIDIInput(store, devices, c, c).HelpContextId()), 152u);
    EXPECT_EQ(BG_HelpTopicFor(BG_PageScreenResolution(store, modes, {d, e, c, f}).HelpContextId()), 153u);
}

TEST(TuningHelpTest, EveryTopicHasAStagedPageWithItsTitle)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    ASSERT_NE(stage, nullptr);
    const std::filesystem::path folder = BG_FindHelpFolder(stage);
    EXPECT_EQ(folder, std::filesystem::path(stage) / "help");
    const std::pair<u32, const char*> topics[] = {
        {150, "<title>Clavorune Tuning</title>"}, {151, "<title>Sound Playback"},
        {152, "<title>MIDI Input"},               {153, "<title>Screen Mode"}};
    for (const auto& [topic, title] : topics) {
        std::ifstream file(folder / BG_HelpFileFor(topic));
        ASSERT_TRUE(file) << topic;
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NE(text.str().find(title), std::string::npos) << topic;
    }
}

TEST(TuningHelpTest, AnInstalledProgramFindsItsHelpUnderShare)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "clavorune-help-test";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share/clavorune/help");
    EXPECT_EQ(BG_FindHelpFolder(root / "bin"), root / "share/clavorune/help");
    std::filesystem::create_directories(root / "bin/help");
    EXPECT_EQ(BG_FindHelpFolder(root / "bin"), root / "bin/help");
    std::filesystem::remove_all(root);
}

}  // namespace
