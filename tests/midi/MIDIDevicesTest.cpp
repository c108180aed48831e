#include <gtest/gtest.h>

#include "midi/FakeMIDISystem.h"
#include "midi/MIDIDevices.h"

namespace {

constexpr u32 kNone = BG_MIDIDevices::kNone;

class MIDIDevicesTest : public ::testing::Test {
protected:
    void Enumerate() { mDevices.EnumerateDevices(); }

    FakeMIDISystem mSystem;
    BG_MIDIDevices mDevices;
};

TEST_F(MIDIDevicesTest, StartsEmptyWithNoDevices)
{
    EXPECT_EQ(mDevices.mOutputDevice, kNone);
    EXPECT_EQ(mDevices.mInputDevice, kNone);
    Enumerate();
    EXPECT_TRUE(mDevices.mOutputNames.empty());
    EXPECT_EQ(mDevices.SelectOutput("Anything"), kNone);
    EXPECT_EQ(mDevices.SelectInput("Anything"), kNone);
}

TEST_F(MIDIDevicesTest, UnreadableDeviceKeepsItsNumber)
{
    mSystem.mOutput.mDevices = {{"Port A"}, {"Broken", BG_MIDITechnology::MidiPort, false}, {"Port C"}};
    mSystem.mInput.mDevices = {{"Piano"}, {"Gone", BG_MIDITechnology::MidiPort, false}, {"Pads"}};
    Enumerate();
    EXPECT_EQ(mDevices.mOutputNames, (std::vector<std::string>{"Port A", "", "Port C"}));
    EXPECT_EQ(mDevices.mInputNames, (std::vector<std::string>{"Piano", "", "Pads"}));
    EXPECT_EQ(mDevices.SelectOutput("Port C"), 2u);
    EXPECT_EQ(mDevices.SelectInput("Pads"), 2u);
    // An empty stored name matches the first unreadable device.
    EXPECT_EQ(mDevices.SelectOutput(""), 1u);
}

TEST_F(MIDIDevicesTest, UnknownOutputNameFallsBackToFirstSynthesizer)
{
    mSystem.mOutput.mDevices = {{"Broken", BG_MIDITechnology::MidiPort, false},
                                {"USB MIDI"},
                                {"Wavetable", BG_MIDITechnology::Wavetable},
                                {"Clavorune Synthesizer", BG_MIDITechnology::SoftwareSynth}};
    Enumerate();
    EXPECT_EQ(mDevices.mFirstOutput, 1u);
    EXPECT_EQ(mDevices.mFirstSynthOutput, 2u);
    EXPECT_EQ(mDevices.SelectOutput("Not installed"), 2u);
    EXPECT_EQ(mDevices.mOutputDevice, 2u);
    EXPECT_EQ(mDevices.SelectOutput("USB MIDI"), 1u);
}

TEST_F(MIDIDevicesTest, UnknownOutputNameWithOnlyPortsTakesFirstReadable)
{
    mSystem.mOutput.mDevices = {{"Broken", BG_MIDITechnology::MidiPort, false}, {"Port B"}, {"Port C"}};
    Enumerate();
    EXPECT_EQ(mDevices.mFirstSynthOutput, kNone);
    EXPECT_EQ(mDevices.SelectOutput("Not installed"), 1u);
}

TEST_F(MIDIDevicesTest, UnknownInputNameTakesLastReadable)
{
    mSystem.mInput.mDevices = {{"One"}, {"Two"}, {"Broken", BG_MIDITechnology::MidiPort, false}};
    Enumerate();
    EXPECT_EQ(mDevices.mLastInput, 1u);
    EXPECT_EQ(mDevices.SelectInput("Not installed"), 1u);
    EXPECT_EQ(mDevices.mInputDevice, 1u);
}

TEST_F(MIDIDevicesTest, NamesCompareByteForByte)
{
    mSystem.mInput.mDevices = {{"Piano"}, {"piano"}, {"Flügel"}};
    Enumerate();
    EXPECT_EQ(mDevices.SelectInput("piano"), 1u);
    EXPECT_EQ(mDevices.SelectInput("Flügel"), 2u);
    EXPECT_EQ(mDevices.SelectInput("Piano "), 2u);  // no match: the last readable
}

TEST_F(MIDIDevicesTest, EnumeratingAgainRebuildsTheFallbacks)
{
    mSystem.mOutput.mDevices = {{"Port"}, {"Synth", BG_MIDITechnology::Synth}};
    mSystem.mInput.mDevices = {{"Piano"}};
    Enumerate();
    mSystem.mOutput.mDevices = {{"Broken", BG_MIDITechnology::MidiPort, false}};
    mSystem.mInput.mDevices = {};
    Enumerate();
    EXPECT_EQ(mDevices.mFirstOutput, kNone);
    EXPECT_EQ(mDevices.mFirstSynthOutput, kNone);
    EXPECT_EQ(mDevices.mLastInput, kNone);
}

TEST_F(MIDIDevicesTest, ClearForgetsEverything)
{
    mSystem.mOutput.mDevices = {{"Port"}};
    mSystem.mInput.mDevices = {{"Piano"}};
    Enumerate();
    mDevices.SelectOutput("Port");
    mDevices.SelectInput("Piano");
    mDevices.Clear();
    EXPECT_TRUE(mDevices.mOutputNames.empty());
    EXPECT_TRUE(mDevices.mInputNames.empty());
    for (u32 number : {mDevices.mOutputDevice, mDevices.mInputDevice, mDevices.mFirstOutput,
                       mDevices.mFirstSynthOutput, mDevices.mLastInput}) {
        EXPECT_EQ(number, kNone);
    }
}

}  // namespace
