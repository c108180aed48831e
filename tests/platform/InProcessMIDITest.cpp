#include <gtest/gtest.h>

#include "platform/InProcessMIDI.h"

namespace {

std::vector<u32> gReceived;

void Receive(u32 notice, std::uintptr_t instance, u32 param1, u32)
{
    if (notice == BG_MIDIInputNotice::Data && instance == 7) {
        gReceived.push_back(param1);
    }
}

}  // namespace

TEST(InProcessMIDITest, TheOutputKeepsWhatIsSentWhileOpenAndRefusesUnknownDevices)
{
    BG_InProcessMIDIOutput output({{"Recorder", BG_MIDITechnology::SoftwareSynth}});
    BG_MIDIDeviceCaps caps;
    ASSERT_EQ(output.Capabilities(0, caps), BG_MIDIResult::NoError);
    EXPECT_EQ(caps.mName, "Recorder");
    EXPECT_EQ(caps.mTechnology, BG_MIDITechnology::SoftwareSynth);
    EXPECT_EQ(output.Capabilities(1, caps), BG_MIDIResult::BadDeviceId);
    EXPECT_EQ(output.Open(1), BG_MIDIResult::BadDeviceId);
    EXPECT_EQ(output.OpenDevice(), -1);

    EXPECT_EQ(output.Send(0x90), BG_MIDIResult::InvalidHandle) << "nothing is open";
    ASSERT_EQ(output.Open(0), BG_MIDIResult::NoError);
    output.Send(0x643C90);
    output.Send(0x3C80);
    EXPECT_EQ(output.TakeSent(), (std::vector<u32>{0x643C90, 0x3C80}));
    EXPECT_TRUE(output.Sent().empty()) << "taken messages are forgotten";
    output.Close();
    EXPECT_EQ(output.Send(0x90), BG_MIDIResult::InvalidHandle);
    EXPECT_EQ(output.OpenCalls(), 2);
}

TEST(InProcessMIDITest, TheInputDeliversOnlyBetweenStartAndStop)
{
    gReceived.clear();
    BG_InProcessMIDIInput input({{"Piano"}});
    EXPECT_EQ(input.Start(), BG_MIDIResult::InvalidHandle) << "not open";
    ASSERT_EQ(input.Open(0, &Receive, 7), BG_MIDIResult::NoError);
    EXPECT_FALSE(input.Deliver(0x643C90)) << "open but not started";
    ASSERT_EQ(input.Start(), BG_MIDIResult::NoError);
    EXPECT_TRUE(input.Deliver(0x643C90));
    input.Stop();
    EXPECT_FALSE(input.Deliver(0x3C80));
    input.Start();
    input.Close();
    EXPECT_FALSE(input.Deliver(0x3C80)) << "closing also stops";
    EXPECT_EQ(gReceived, (std::vector<u32>{0x643C90}));
}
