#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/Error.h"
#include "midi/FakeMIDISystem.h"

namespace {

constexpr u32 kNone = 0xFFFFFFFF;
// A code that the error-text table does not know.
constexpr u32 kUnknownCode = 99;

class MIDIPortTest : public ::testing::Test {
protected:
    FakeMIDISystem mSystem;
    BG_MIDIOutput& mOutput = BG_MIDI::Output();
    BG_MIDIInput& mInput = BG_MIDI::Input();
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

TEST_F(MIDIPortTest, NoOutputDevicesAreHandedBackOnceAndTheOutputIsGivenUp)
{
    const BG_MIDIFailure failure = mOutput.Open(0);
    EXPECT_EQ(failure.mOperation, BG_MIDIOperation::OpenOutput);
    EXPECT_EQ(failure.mProblem, BG_MIDIProblem::NoDevices);
    EXPECT_EQ(failure.mCode, 0u);
    EXPECT_TRUE(mOutput.GivenUp());
    EXPECT_FALSE(mOutput.IsOpen());
    EXPECT_TRUE(mSystem.Boxes().empty()) << "the port shows nothing";

    // Reactivation: a device has appeared, but the output stays given up.
    mSystem.mOutput.mDevices = {{"Port"}};
    EXPECT_FALSE(mOutput.Open(0).Failed());
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 0);
    EXPECT_EQ(mOutput.PlayNote(0, 60, 100), 5u);
}

TEST_F(MIDIPortTest, AnUnusableOutputNumberIsHandedBack)
{
    mSystem.mOutput.mDevices = {{"Port"}};
    for (u32 device : {kNone, 1u}) {
        BG_MIDI::ResetState();
        EXPECT_EQ(mOutput.Open(device).mProblem, BG_MIDIProblem::BadNumber) << device;
        EXPECT_TRUE(mOutput.GivenUp());
    }
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 0);
}

TEST_F(MIDIPortTest, AnOutputOpenFailureHandsBackTheDevicesCodeAndText)
{
    mSystem.mOutput.mDevices = {{"Busy", BG_MIDITechnology::MidiPort, true, BG_MIDIResult::Allocated}};
    const BG_MIDIFailure failure = mOutput.Open(0);
    EXPECT_EQ(failure.mProblem, BG_MIDIProblem::DeviceError);
    EXPECT_EQ(failure.mCode, BG_MIDIResult::Allocated);
    std::string deviceText;
    BG_MIDIResultText(BG_MIDIResult::Allocated, deviceText);
    EXPECT_EQ(failure.mText, deviceText);
    EXPECT_TRUE(mOutput.GivenUp());
    EXPECT_FALSE(mOutput.Open(0).Failed());
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 1);
}

TEST_F(MIDIPortTest, UnknownErrorCodesGetTheFixedTexts)
{
    mSystem.mOutput.mDevices = {{"Odd", BG_MIDITechnology::MidiPort, true, kUnknownCode}};
    mSystem.mInput.mDevices = {{"Odd", BG_MIDITechnology::MidiPort, true, kUnknownCode}};
    EXPECT_EQ(mOutput.Open(0).mText, "Strange error number returned!");
    const BG_MIDIFailure input = mInput.Open(0);
    EXPECT_EQ(input.mOperation, BG_MIDIOperation::OpenInput);
    EXPECT_EQ(input.mProblem, BG_MIDIProblem::DeviceError);
    EXPECT_EQ(input.mText, "MIDI In Error: Strange error number returned!");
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
        TextOutput output;
        output.mText = c.mText;
        output.mAnswer = c.mAnswer;
        EXPECT_EQ(BG_MIDIOutputErrorText(output, BG_MIDIResult::Error), c.mShown);
    }
}

TEST_F(MIDIPortTest, InputFailuresAreHandedBackAndGiveTheInputUp)
{
    BG_MIDIFailure failure = mInput.Open(0);
    EXPECT_EQ(failure.mOperation, BG_MIDIOperation::OpenInput);
    EXPECT_EQ(failure.mProblem, BG_MIDIProblem::NoDevices);
    EXPECT_TRUE(mInput.GivenUp());

    BG_MIDI::ResetState();
    mSystem.mInput.mDevices = {{"Piano"}};
    EXPECT_EQ(mInput.Open(kNone).mProblem, BG_MIDIProblem::BadNumber);
    // Not open: 5, and nothing to tell.
    for (const BG_MIDIFailure& notOpen : {mInput.Start(), mInput.Stop()}) {
        EXPECT_EQ(notOpen.mCode, 5u);
        EXPECT_FALSE(notOpen.Failed());
    }
    EXPECT_TRUE(mSystem.Boxes().empty());
}

TEST_F(MIDIPortTest, StartFailureAbandonsTheInput)
{
    mSystem.mInput.mDevices = {{"Piano"}};
    mSystem.mInput.mStartResult = BG_MIDIResult::NoMemory;
    ASSERT_FALSE(mInput.Open(0).Failed());
    const BG_MIDIFailure failure = mInput.Start();
    EXPECT_EQ(failure.mOperation, BG_MIDIOperation::StartInput);
    EXPECT_EQ(failure.mProblem, BG_MIDIProblem::DeviceError);
    EXPECT_EQ(failure.mCode, BG_MIDIResult::NoMemory);
    EXPECT_FALSE(mInput.IsOpen());
    EXPECT_TRUE(mInput.GivenUp());
    EXPECT_EQ(mSystem.mInput.OpenDevice(), -1);
    EXPECT_FALSE(mInput.Open(0).Failed());
    EXPECT_EQ(mSystem.mInput.OpenCalls(), 1);
}

TEST_F(MIDIPortTest, CloseFailureIsHandedBackAndGivesUp)
{
    mSystem.mOutput.mDevices = {{"Port"}};
    mSystem.mOutput.mCloseResult = BG_MIDIResult::Error;
    mOutput.Open(0);
    const BG_MIDIFailure failure = mOutput.Close();
    EXPECT_EQ(failure.mOperation, BG_MIDIOperation::CloseOutput);
    EXPECT_EQ(failure.mCode, BG_MIDIResult::Error);
    EXPECT_FALSE(mOutput.IsOpen());
    EXPECT_TRUE(mOutput.GivenUp());
    const BG_MIDIFailure again = mOutput.Close();  // closed: nothing to do
    EXPECT_FALSE(again.Failed());
    EXPECT_EQ(again.mCode, 0u);
}

TEST_F(MIDIPortTest, OpenCloseAndReopenWithoutFailures)
{
    mSystem.OpenOneOfEach();
    EXPECT_TRUE(mOutput.IsOpen());
    EXPECT_TRUE(mInput.IsOpen());
    EXPECT_FALSE(mOutput.Open(0).Failed());  // already open
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 1);
    EXPECT_FALSE(mInput.Stop().Failed());
    EXPECT_FALSE(mInput.Close().Failed());
    EXPECT_FALSE(mOutput.Close().Failed());
    EXPECT_FALSE(mOutput.Open(0).Failed());
    EXPECT_EQ(mSystem.mOutput.OpenCalls(), 2);
    EXPECT_TRUE(mSystem.Boxes().empty());
}

TEST_F(MIDIPortTest, MessagesCarryTheirChannelAndArePackedLowByteFirst)
{
    mSystem.OpenOneOfEach();
    EXPECT_EQ(mOutput.PlayNote(1, 60, 100), 0u);
    mOutput.StopPlayNote(15, 127, 64);
    mOutput.SetProgram(0, 115);
    EXPECT_EQ(mSystem.mOutput.Sent(), (std::vector<u32>{0x643C91, 0x407F8F, 0x73C0}));
}

TEST_F(MIDIPortTest, RangeErrorsSendNothing)
{
    mSystem.OpenOneOfEach();
    ExpectError([&] { mOutput.PlayNote(16, 60, 100); }, "Wrong MIDI channel");
    ExpectError([&] { mOutput.StopPlayNote(16, 60, 64); }, "Wrong MIDI channel");
    ExpectError([&] { mOutput.SetProgram(16, 1); }, "Wrong MIDI channel");
    ExpectError([&] { mOutput.PlayNote(4, 128, 1); }, "BG_MIDI::PlayNote:/nNote is out of range");
    ExpectError([&] { mOutput.PlayNote(4, 1, 128); }, "BG_MIDI::PlayNote:/nVelocity is out of range");
    ExpectError([&] { mOutput.StopPlayNote(4, 128, 1); }, "BG_MIDI::StopPlayNote:/nNote is out of range");
    ExpectError([&] { mOutput.StopPlayNote(4, 1, 200); }, "BG_MIDI::StopPlayNote:/nVelocity is out of range");
    ExpectError([&] { mOutput.SetProgram(4, 128); }, "BG_MIDI::SetProgram:/nProgram is out of range");
    EXPECT_TRUE(mSystem.mOutput.Sent().empty());
}

TEST_F(MIDIPortTest, SendingWhileClosedAnswersInvalidHandle)
{
    EXPECT_EQ(mOutput.PlayNote(0, 60, 100), 5u);
    EXPECT_EQ(mOutput.StopPlayNote(0, 60, 64), 5u);
    EXPECT_EQ(mOutput.SetProgram(0, 1), 5u);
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
    mInput.Open(0);
    EXPECT_FALSE(mSystem.mInput.Deliver(Msg(0x90, 60, 100)));
    mInput.Start();
    EXPECT_TRUE(mSystem.mInput.Deliver(Msg(0x90, 60, 100)));
    mInput.Stop();
    EXPECT_FALSE(mSystem.mInput.Deliver(Msg(0x80, 60, 0)));
    mInput.Close();
    EXPECT_EQ(receiver.mEvents.size(), 1u);
}

}  // namespace
