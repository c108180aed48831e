// Against the real ALSA sequencer: a virtual piano of the test's own, with
// one port we can read from and write to.
#include <gtest/gtest.h>

#include "common/AlsaPianos.h"
#include "platform/AlsaMIDI.h"

namespace {

using namespace alsa_pianos;

const char* const kPianoName = "Clavorune Test Piano";

// " (20:0)" or " (4187)" at the end: an address that changes from boot to boot.
bool EndsInAddress(const std::string& name)
{
    const std::size_t open = name.rfind(" (");
    if (open == std::string::npos || name.back() != ')' || name.size() - open < 4) {
        return false;
    }
    const std::string inner = name.substr(open + 2, name.size() - open - 3);
    return inner.find_first_not_of("0123456789:") == std::string::npos;
}

class AlsaLiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingSequencer(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_TRUE(mPiano.Ok());
    }

    UserPiano mPiano{kPianoName};
};

TEST_F(AlsaLiveTest, ListsThePianoByItsClientNameAndNotItself)
{
    BG_AlsaMIDIOutput output;
    BG_AlsaMIDIInput input;
    EXPECT_NE(FindDevice(output, kPianoName), kNoDevice);
    EXPECT_NE(FindDevice(input, kPianoName), kNoDevice);
    EXPECT_EQ(FindDevice(output, "Clavorune"), kNoDevice);
    EXPECT_EQ(FindDevice(input, "Clavorune"), kNoDevice);
    const u32 count = output.DeviceCount();
    for (u32 k = 0; k < count; ++k) {
        BG_MIDIDeviceCaps caps;
        if (output.Capabilities(k, caps) == 0) {
            EXPECT_LE(caps.mName.size(), 31u);
            EXPECT_FALSE(EndsInAddress(caps.mName)) << caps.mName;
        }
    }
}

TEST_F(AlsaLiveTest, OutputSendsToThePiano)
{
    BG_AlsaMIDIOutput output;
    const u32 device = FindDevice(output, kPianoName);
    ASSERT_NE(device, kNoDevice);
    ASSERT_EQ(output.Open(device), 0u);
    EXPECT_EQ(output.Send(BG_PackShortMessage(0x91, 60, 100)), 0u);
    snd_seq_event_t event;
    ASSERT_TRUE(mPiano.ReceiveNote(event));
    EXPECT_EQ(event.type, SND_SEQ_EVENT_NOTEON);
    EXPECT_EQ(event.data.note.channel, 1);
    EXPECT_EQ(event.data.note.note, 60);
    EXPECT_EQ(event.data.note.velocity, 100);
    EXPECT_EQ(output.Close(), 0u);
}

TEST_F(AlsaLiveTest, InputDeliversThePianosKeysOnlyWhileStarted)
{
    BG_AlsaMIDIInput input;
    const u32 device = FindDevice(input, kPianoName);
    ASSERT_NE(device, kNoDevice);
    ReceivedMessages keys;
    ASSERT_EQ(input.Open(device, &ReceivedMessages::Callback, keys.Instance()), 0u);
    ASSERT_EQ(input.Start(), 0u);
    mPiano.PlayNote(9, 36, 80);
    ASSERT_TRUE(keys.WaitForCount(1));
    ASSERT_EQ(input.Stop(), 0u);
    mPiano.PlayNote(0, 40, 80);  // reaches our client at once, while stopped
    ASSERT_EQ(input.Start(), 0u);
    mPiano.PlayNote(0, 41, 80);
    ASSERT_TRUE(keys.WaitForCount(2));
    EXPECT_EQ(keys.Messages(), (std::vector<u32>{BG_PackShortMessage(0x99, 36, 80), BG_PackShortMessage(0x90, 41, 80)}))
        << "a key struck while the input was stopped is not delivered, not even late";
    EXPECT_EQ(input.Close(), 0u);
}

}  // namespace
