#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/Error.h"
#include "midi/FakeMIDISystem.h"

namespace {

constexpr u32 kNone = 0xFFFFFFFF;
// A code that the error-text table does not know.
constexpr u32 kUnknownCode = 99;

const std::string kOutputCaption = "Failure to open MIDI output";
const std::string kInputCaption = "Failure to open MIDI input";

class MIDIPortTest : public ::testing::Test {
protected:
    FakeMIDISystem mSystem;
};

void ExpectError(const std::function<void()>& action, const std::string& text)
{
    try {
        action();
        ADD_FAILURE() << "no error, expected " << text;
    } catch (const BG_Error& error) {
        EXPECT_EQ(std::string(error), text);
    }
}

TEST_F(MIDIPortTest, NoOutputDevicesWarnOnceAndGiveUp)
{
    EXPECT_EQ(BG_MIDI::OpenOutput(0), 0u);
    EXPECT_EQ(BG_MIDI::mOutputFailed, 1u);
    EXPECT_EQ(BG_MIDI::mOutputOpen, 0u);
    ASSERT_EQ(mSystem.Boxes().size(), 1u);
    EXPECT_EQ(mSystem.Boxes()[0].mCaption, kOutputCaption);
    EXPECT_EQ(mSystem.Boxes()[0].mText,
              "Failure to find any output MIDI device.\nCheck your sound card or MIDI output port.\n"
              "The Program will continue without MIDI sound\n\n                    Press Enter or Esc");
    EXPECT_EQ(mSystem.Boxes()[0].mIcon, BG_BoxIcon::Exclamation);

    // Reactivation: a device has appeared, but the output stays given up.
    mSystem.mOutput.mDevices = {{"Port"}};
    EXPECT_EQ(BG_MIDI::OpenOutput(0), 0u);
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 0);
    EXPECT_EQ(mSystem.Boxes().size(), 1u);
    EXPECT_EQ(BG_MIDI::PlayNote(60, 100), 5u);
}

TEST_F(MIDIPortTest, UnusableOutputNumberWarns)
{
    mSystem.mOutput.mDevices = {{"Port"}};
    for (u32 device : {kNone, 1u}) {
        BG_MIDI::ResetState();
        EXPECT_EQ(BG_MIDI::OpenOutput(device), 0u);
        EXPECT_EQ(BG_MIDI::mOutputFailed, 1u);
    }
    ASSERT_EQ(mSystem.Boxes().size(), 2u);
    EXPECT_EQ(mSystem.Boxes()[1].mText,
              "Failure to use any output MIDI device.\nCheck your sound card or MIDI output port.\n"
              "The Program will continue without MIDI sound\n\n                    Press Enter or Esc");
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 0);
}

TEST_F(MIDIPortTest, OutputOpenFailureShowsTheErrorThenTheWarning)
{
    mSystem.mOutput.mDevices = {{"Busy", BG_MIDITechnology::MidiPort, true, BG_MIDIResult::Allocated}};
    EXPECT_EQ(BG_MIDI::OpenOutput(0), BG_MIDIResult::Allocated);
    EXPECT_EQ(BG_MIDI::mOutputFailed, 1u);
    const auto boxes = mSystem.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    std::string deviceText;
    BG_MIDIResultText(BG_MIDIResult::Allocated, deviceText);
    EXPECT_EQ(boxes[0].mText, deviceText);
    EXPECT_EQ(boxes[0].mCaption, kOutputCaption);
    EXPECT_EQ(boxes[1].mText,
              "Check system MIDI output.\nThe Program will continue without MIDI sound\n\n        Press Enter or Esc");
    EXPECT_EQ(BG_MIDI::OpenOutput(0), 0u);
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 1);
}

TEST_F(MIDIPortTest, UnknownErrorCodesGetTheFixedTexts)
{
    mSystem.mOutput.mDevices = {{"Odd", BG_MIDITechnology::MidiPort, true, kUnknownCode}};
    mSystem.mInput.mDevices = {{"Odd", BG_MIDITechnology::MidiPort, true, kUnknownCode}};
    BG_MIDI::OpenOutput(0);
    BG_MIDI::OpenInput(0);
    const auto boxes = mSystem.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].mText, "Strange error number returned!");
    EXPECT_EQ(boxes[2].mText, "MIDI In Error: Strange error number returned!");
    EXPECT_EQ(boxes[2].mCaption, kInputCaption);
    EXPECT_EQ(boxes[3].mText,
              "Check system MIDI input.\nThe Program will continue without MIDI input\n\n         Press Enter or Esc");
}

// A device whose error texts are long, or that refuses to give one.
class TextOutput : public BG_InProcessMIDIOutput {
public:
    u32 ErrorText(u32, std::string& text) override
    {
        text = mText;
        return mAnswer;
    }
    std::string mText;
    u32 mAnswer = 0;
};

TEST(MIDIErrorTextTest, DeviceTextsAreCutAndRefusalsGetFixedTexts)
{
    struct Case {
        u32 mAnswer;
        std::string mText;
        std::string mShown;
    };
    const std::string umlauts = std::string(119, 'a') + "\xC3\xBC" + "tail";  // "ü" across byte 120
    const Case cases[] = {
        {BG_MIDIResult::NoError, "Device unplugged.", "Device unplugged."},
        {BG_MIDIResult::NoError, std::string(200, 'x'), std::string(120, 'x')},
        {BG_MIDIResult::NoError, umlauts, std::string(119, 'a')},
        {BG_MIDIResult::BadErrorNumber, "", "Strange error number returned!"},
        {BG_MIDIResult::InvalidParameter, "", "Specified pointer is invalid!"},
        {BG_MIDIResult::NoMemory, "", "Unable to allocate/lock memory!"},
    };
    for (const Case& c : cases) {
        FakeMIDISystem system;
        TextOutput output;
        output.mText = c.mText;
        output.mAnswer = c.mAnswer;
        BG_MIDI::SetBackends(&output, &system.mInput);
        ShowOutputError(BG_MIDIResult::Error, "Caption");
        ASSERT_EQ(system.Boxes().size(), 1u);
        EXPECT_EQ(system.Boxes()[0].mText, c.mShown);
        EXPECT_EQ(system.Boxes()[0].mCaption, "Caption");
    }
}

TEST_F(MIDIPortTest, InputWarningsAndGivingUp)
{
    EXPECT_EQ(BG_MIDI::OpenInput(0), 0u);
    ASSERT_EQ(mSystem.Boxes().size(), 1u);
    EXPECT_EQ(mSystem.Boxes()[0].mText,
              "Failure to find any input MIDI device.\nCheck connection of your MIDI piano to the computer.\n"
              "The Program will continue without MIDI input\n\n                    Press Enter or Esc");
    EXPECT_EQ(BG_MIDI::mInputFailed, 1u);

    BG_MIDI::ResetState();
    mSystem.mInput.mDevices = {{"Piano"}};
    EXPECT_EQ(BG_MIDI::OpenInput(kNone), 0u);
    ASSERT_EQ(mSystem.Boxes().size(), 2u);
    EXPECT_EQ(mSystem.Boxes()[1].mText,
              "Failure to use any input MIDI device.\nCheck connection of your MIDI piano to the computer.\n"
              "The Program will continue without MIDI input\n\n                    Press Enter or Esc");
    EXPECT_EQ(BG_MIDI::StartInput(), 5u);
    EXPECT_EQ(BG_MIDI::StopInput(), 5u);
}

TEST_F(MIDIPortTest, StartFailureAbandonsTheInput)
{
    mSystem.mInput.mDevices = {{"Piano"}};
    mSystem.mInput.mStartResult = BG_MIDIResult::NoMemory;
    ASSERT_EQ(BG_MIDI::OpenInput(0), 0u);
    EXPECT_EQ(BG_MIDI::StartInput(), BG_MIDIResult::NoMemory);
    EXPECT_EQ(BG_MIDI::mInputOpen, 0u);
    EXPECT_EQ(BG_MIDI::mInputFailed, 1u);
    EXPECT_EQ(mSystem.mInput.OpenDevice(), -1);
    ASSERT_EQ(mSystem.Boxes().size(), 1u);
    EXPECT_EQ(mSystem.Boxes()[0].mCaption, "Error to start MIDI input");
    EXPECT_EQ(BG_MIDI::OpenInput(0), 0u);
    EXPECT_EQ(mSystem.mInput.OpenCalls(), 1);
}

TEST_F(MIDIPortTest, CloseFailureIsShownAndGivesUp)
{
    mSystem.mOutput.mDevices = {{"Port"}};
    mSystem.mOutput.mCloseResult = BG_MIDIResult::Error;
    BG_MIDI::OpenOutput(0);
    EXPECT_EQ(BG_MIDI::CloseOutput(), BG_MIDIResult::Error);
    EXPECT_EQ(BG_MIDI::mOutputOpen, 0u);
    EXPECT_EQ(BG_MIDI::mOutputFailed, 1u);
    ASSERT_EQ(mSystem.Boxes().size(), 1u);
    EXPECT_EQ(mSystem.Boxes()[0].mCaption, "Error to close MIDI output");
    EXPECT_EQ(BG_MIDI::CloseOutput(), 0u);  // closed: nothing to do
}

TEST_F(MIDIPortTest, OpenCloseAndReopenWithoutBoxes)
{
    mSystem.OpenOneOfEach();
    EXPECT_EQ(BG_MIDI::mOutputOpen, 1u);
    EXPECT_EQ(BG_MIDI::mInputOpen, 1u);
    EXPECT_EQ(BG_MIDI::OpenOutput(0), 0u);  // already open
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 1);
    EXPECT_EQ(BG_MIDI::StopInput(), 0u);
    EXPECT_EQ(BG_MIDI::CloseInput(), 0u);
    EXPECT_EQ(BG_MIDI::CloseOutput(), 0u);
    EXPECT_EQ(BG_MIDI::OpenOutput(0), 0u);
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 2);
    EXPECT_TRUE(mSystem.Boxes().empty());
}

TEST_F(MIDIPortTest, MessagesArePackedLowByteFirst)
{
    mSystem.OpenOneOfEach();
    BG_MIDI::SetChannel(1);
    EXPECT_EQ(BG_MIDI::PlayNote(60, 100), 0u);
    BG_MIDI::SetChannel(15);
    BG_MIDI::StopPlayNote(127, 64);
    BG_MIDI::SetChannel(0);
    BG_MIDI::SetProgram(115);
    EXPECT_EQ(mSystem.mOutput.Sent(), (std::vector<u32>{0x643C91, 0x407F8F, 0x73C0}));
}

TEST_F(MIDIPortTest, RangeErrorsSendNothingAndKeepTheChannel)
{
    mSystem.OpenOneOfEach();
    BG_MIDI::SetChannel(4);
    ExpectError([] { BG_MIDI::SetChannel(16); }, "Wrong MIDI channel");
    ExpectError([] { BG_MIDI::PlayNote(128, 1); }, "BG_MIDI::PlayNote:/nNote is out of range");
    ExpectError([] { BG_MIDI::PlayNote(1, 128); }, "BG_MIDI::PlayNote:/nVelocity is out of range");
    ExpectError([] { BG_MIDI::StopPlayNote(128, 1); }, "BG_MIDI::StopPlayNote:/nNote is out of range");
    ExpectError([] { BG_MIDI::StopPlayNote(1, 200); }, "BG_MIDI::StopPlayNote:/nVelocity is out of range");
    ExpectError([] { BG_MIDI::SetProgram(128); }, "BG_MIDI::SetProgram:/nProgram is out of range");
    EXPECT_EQ(BG_MIDI::mChannel, 4u);
    EXPECT_TRUE(mSystem.mOutput.Sent().empty());
}

TEST_F(MIDIPortTest, SendingWhileClosedAnswersInvalidHandle)
{
    EXPECT_EQ(BG_MIDI::PlayNote(60, 100), 5u);
    EXPECT_EQ(BG_MIDI::StopPlayNote(60, 64), 5u);
    EXPECT_EQ(BG_MIDI::SetProgram(1), 5u);
    EXPECT_TRUE(mSystem.Boxes().empty());
}

// ------------------------------------------------------ the input callback

struct RecordingReceiver : BG_MIDINoteReceiver {
    void NoteOn(u32 note, u32 velocity) override { mEvents.push_back({1, note, velocity}); }
    void NoteOff(u32 note) override { mEvents.push_back({0, note, 0}); }
    struct Event {
        u32 mOn, mNote, mVelocity;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> mEvents;
};

struct CallbackCase {
    const char* mWhat;
    u32 mNotice;
    u32 mParam1;
    std::vector<RecordingReceiver::Event> mExpected;
};

TEST_F(MIDIPortTest, InputCallbackDecodesNotesOnly)
{
    const std::vector<CallbackCase> cases = {
        {"note-on", BG_MIDIInputNotice::Data, Msg(0x90, 60, 100), {{1, 60, 100}}},
        {"note-on velocity 0 is a note-off", BG_MIDIInputNotice::Data, Msg(0x90, 60, 0), {{0, 60, 0}}},
        {"note-off ignores its velocity", BG_MIDIInputNotice::Data, Msg(0x80, 61, 90), {{0, 61, 0}}},
        {"channel 10 counts", BG_MIDIInputNotice::Data, Msg(0x99, 36, 80), {{1, 36, 80}}},
        {"channel 16 note-off", BG_MIDIInputNotice::Data, Msg(0x8F, 36, 0), {{0, 36, 0}}},
        {"control change", BG_MIDIInputNotice::Data, Msg(0xB0, 64, 127), {}},
        {"program change", BG_MIDIInputNotice::Data, Msg(0xC0, 5), {}},
        {"pitch bend", BG_MIDIInputNotice::Data, Msg(0xE0, 0, 64), {}},
        {"aftertouch", BG_MIDIInputNotice::Data, Msg(0xA0, 60, 30), {}},
        {"active sensing", BG_MIDIInputNotice::Data, Msg(0xFE, 0), {}},
        {"timing clock", BG_MIDIInputNotice::Data, Msg(0xF8, 0), {}},
        {"note above 127", BG_MIDIInputNotice::Data, Msg(0x90, 200, 100), {}},
        {"velocity above 127", BG_MIDIInputNotice::Data, Msg(0x90, 60, 130), {}},
        {"note-off above 127", BG_MIDIInputNotice::Data, Msg(0x80, 128, 0), {}},
        {"long data", BG_MIDIInputNotice::LongData, Msg(0x90, 60, 100), {}},
        {"error notice", BG_MIDIInputNotice::Error, Msg(0x90, 60, 100), {}},
        {"open notice", BG_MIDIInputNotice::Open, 0, {}},
    };
    RecordingReceiver receiver;
    BG_SetMIDINoteReceiver(&receiver);
    for (const CallbackCase& c : cases) {
        receiver.mEvents.clear();
        BG_MIDIInputProc(c.mNotice, 0, c.mParam1, 12345);
        EXPECT_EQ(receiver.mEvents, c.mExpected) << c.mWhat;
    }
}

TEST_F(MIDIPortTest, InputCallbackSwallowsErrorsAndWorksWithoutReceiver)
{
    struct Throwing : BG_MIDINoteReceiver {
        void NoteOn(u32, u32) override { throw BG_Error("raised on the input thread"); }
        void NoteOff(u32) override { throw std::runtime_error("also raised"); }
    } throwing;
    EXPECT_NO_THROW(BG_MIDIInputProc(BG_MIDIInputNotice::Data, 0, Msg(0x90, 60, 100), 0));
    BG_SetMIDINoteReceiver(&throwing);
    EXPECT_NO_THROW(BG_MIDIInputProc(BG_MIDIInputNotice::Data, 0, Msg(0x90, 60, 100), 0));
    EXPECT_NO_THROW(BG_MIDIInputProc(BG_MIDIInputNotice::Data, 0, Msg(0x80, 60, 0), 0));
}

TEST_F(MIDIPortTest, InputDeliversOnlyBetweenStartAndStop)
{
    RecordingReceiver receiver;
    BG_SetMIDINoteReceiver(&receiver);
    mSystem.mInput.mDevices = {{"Piano"}};
    BG_MIDI::OpenInput(0);
    EXPECT_FALSE(mSystem.mInput.Deliver(Msg(0x90, 60, 100)));
    BG_MIDI::StartInput();
    EXPECT_TRUE(mSystem.mInput.Deliver(Msg(0x90, 60, 100)));
    BG_MIDI::StopInput();
    EXPECT_FALSE(mSystem.mInput.Deliver(Msg(0x80, 60, 0)));
    BG_MIDI::CloseInput();
    EXPECT_EQ(receiver.mEvents.size(), 1u);
}

}  // namespace
