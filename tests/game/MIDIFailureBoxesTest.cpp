// What the learner is told of each MIDI device failure the port hands back,
// and that the game tells it once: the port gives the device up.
#include <gtest/gtest.h>

#include "game/FakeGame.h"
#include "game/MIDIFailureBoxes.h"
#include "midi/FakeMIDISystem.h"
#include "midi/MIDIDevices.h"

namespace {

const std::string kNoOutput =
    "Failure to find any output MIDI device.\nCheck your sound card or MIDI output port.\n"
    "The Program will continue without MIDI sound\n\n                    Press Enter or Esc";
const std::string kBadOutput =
    "Failure to use any output MIDI device.\nCheck your sound card or MIDI output port.\n"
    "The Program will continue without MIDI sound\n\n                    Press Enter or Esc";
const std::string kOutputRefused =
    "Check system MIDI output.\nThe Program will continue without MIDI sound\n\n        Press Enter or Esc";
const std::string kNoInput =
    "Failure to find any input MIDI device.\nCheck connection of your MIDI piano to the computer.\n"
    "The Program will continue without MIDI input\n\n                    Press Enter or Esc";
const std::string kBadInput =
    "Failure to use any input MIDI device.\nCheck connection of your MIDI piano to the computer.\n"
    "The Program will continue without MIDI input\n\n                    Press Enter or Esc";
const std::string kInputRefused =
    "Check system MIDI input.\nThe Program will continue without MIDI input\n\n         Press Enter or Esc";
const std::string kOpenOutput = "Failure to open MIDI output";
const std::string kOpenInput = "Failure to open MIDI input";

BG_MIDIFailure Failure(BG_MIDIOperation operation, BG_MIDIProblem problem, const std::string& text = "")
{
    BG_MIDIFailure failure;
    failure.mOperation = operation;
    failure.mProblem = problem;
    failure.mCode = problem == BG_MIDIProblem::DeviceError ? BG_MIDIResult::Allocated : 0;
    failure.mText = text;
    return failure;
}

TEST(MIDIFailureBoxes, EachFailureHasItsBoxesInOrder)
{
    using Op = BG_MIDIOperation;
    using Problem = BG_MIDIProblem;
    struct Case {
        BG_MIDIFailure mFailure;
        std::vector<BG_MIDIBox> mBoxes;
    };
    const Case cases[] = {
        {Failure(Op::OpenOutput, Problem::NoDevices), {{kOpenOutput, kNoOutput}}},
        {Failure(Op::OpenOutput, Problem::BadNumber), {{kOpenOutput, kBadOutput}}},
        {Failure(Op::OpenOutput, Problem::DeviceError, "Busy."),
         {{kOpenOutput, "Busy."}, {kOpenOutput, kOutputRefused}}},
        {Failure(Op::OpenInput, Problem::NoDevices), {{kOpenInput, kNoInput}}},
        {Failure(Op::OpenInput, Problem::BadNumber), {{kOpenInput, kBadInput}}},
        {Failure(Op::OpenInput, Problem::DeviceError, "MIDI In Error: Strange error number returned!"),
         {{kOpenInput, "MIDI In Error: Strange error number returned!"}, {kOpenInput, kInputRefused}}},
        {Failure(Op::CloseOutput, Problem::DeviceError, "Gone."), {{"Error to close MIDI output", "Gone."}}},
        {Failure(Op::CloseInput, Problem::DeviceError, "Gone."), {{"Error to close MIDI input", "Gone."}}},
        {Failure(Op::StartInput, Problem::DeviceError, "No."), {{"Error to start MIDI input", "No."}}},
        {Failure(Op::StopInput, Problem::DeviceError, "No."), {{"Error to stop MIDI input", "No."}}},
        {Failure(Op::OpenOutput, Problem::None), {}},
        {Failure(Op::StartInput, Problem::None), {}},  // not open: code 5, nothing to tell
    };
    for (const Case& c : cases) {
        const std::vector<BG_MIDIBox> boxes = BG_MIDIFailureBoxes(c.mFailure);
        ASSERT_EQ(boxes.size(), c.mBoxes.size()) << static_cast<int>(c.mFailure.mOperation);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i], c.mBoxes[i]) << boxes[i].mCaption << ": " << boxes[i].mText;
        }
    }
}

TEST(MIDIFailureBoxes, AGameWithoutDevicesWarnsOnceAtActivationAndNeverAgain)
{
    FakeMIDISystem midi;
    gMIDIDevices.EnumerateDevices();
    BG_FakeGameHost host;
    BG_FakeGame game(host);
    game.OpenMIDIDevices();
    const std::vector<CapturedBox> boxes = midi.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].mCaption, kOpenOutput);
    EXPECT_EQ(boxes[0].mText, kNoOutput);
    EXPECT_EQ(boxes[0].mIcon, BG_BoxIcon::Exclamation);
    EXPECT_EQ(boxes[1].mText, kNoInput);
    game.CloseMIDIDevices();
    midi.mOutput.mDevices = {{"Port"}};  // a device plugged in meanwhile
    game.OpenMIDIDevices();
    EXPECT_EQ(midi.Boxes().size(), 2u) << "reactivation shows nothing more";
    EXPECT_EQ(midi.mOutput.OpenCalls(), 0) << "a given-up device is not opened again";
}

TEST(MIDIFailureBoxes, ARefusedOutputShowsTheDevicesTextThenWhatTheGameDoes)
{
    FakeMIDISystem midi;
    midi.mOutput.mDevices = {{"Busy", BG_MIDITechnology::MidiPort, true, BG_MIDIResult::Allocated}};
    midi.mInput.mDevices = {{"Piano"}};
    gMIDIDevices.EnumerateDevices();
    gMIDIDevices.SelectOutput("Busy");
    gMIDIDevices.SelectInput("Piano");
    BG_FakeGameHost host;
    BG_FakeGame game(host);
    game.OpenMIDIDevices();
    std::string deviceText;
    BG_MIDIResultText(BG_MIDIResult::Allocated, deviceText);
    const std::vector<CapturedBox> boxes = midi.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].mText, deviceText);
    EXPECT_EQ(boxes[1].mText, kOutputRefused);
    EXPECT_TRUE(BG_MIDI::Input().IsOpen()) << "the input opens all the same";
    game.CloseMIDIDevices();
    gMIDIDevices.Clear();
}

}  // namespace
