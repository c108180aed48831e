// A piano that is switched on after the program started, goes away while the
// program listens to it and comes back, on the real ALSA sequencer: a
// program's own client, and a kernel port unplugged and plugged in as a USB
// piano is. Each time the sequencer announces it, the device lists follow,
// the piano keeps its device number, and its keys are delivered once it is
// opened again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/AlsaPianos.h"
#include "platform/AlsaMIDI.h"

namespace {

using namespace alsa_pianos;

struct Piano {
    std::string mName;
    std::function<void()> mSwitchOn;
    std::function<void()> mSwitchOff;
    std::function<void(int note)> mStrike;  // note on, channel 1, velocity 100
};

void ComesGoesAndComesBack(const Piano& piano)
{
    // The program has started; the piano is not there yet.
    BG_AlsaMIDIInput input;
    BG_AlsaMIDIOutput output;
    ASSERT_EQ(FindDevice(input, piano.mName), kNoDevice) << "the piano is there before it was switched on";
    ASSERT_EQ(FindDevice(output, piano.mName), kNoDevice);
    // What the program heard so far; then each coming and going is heard.
    u32 changes = input.DeviceChanges();
    const auto heard = [&] {
        const bool grown = WaitUntil([&] { return input.DeviceChanges() != changes; });
        changes = input.DeviceChanges();
        return grown;
    };

    piano.mSwitchOn();
    EXPECT_TRUE(heard()) << "the piano switched on is announced";
    const u32 device = WaitForDevice(input, piano.mName, true);
    ASSERT_NE(device, kNoDevice) << "the piano switched on is listed";
    EXPECT_NE(WaitForDevice(output, piano.mName, true), kNoDevice);
    ReceivedMessages keys;
    ASSERT_EQ(input.Open(device, &ReceivedMessages::Callback, keys.Instance()), 0u);
    ASSERT_EQ(input.Start(), 0u);
    piano.mStrike(60);
    ASSERT_TRUE(keys.WaitForCount(1));

    // Gone while the input listens to it.
    piano.mSwitchOff();
    EXPECT_TRUE(heard()) << "the piano switched off is announced";
    EXPECT_EQ(WaitForDevice(output, piano.mName, false), kNoDevice) << "the piano switched off is no longer listed";
    EXPECT_EQ(input.Close(), 0u) << "an input whose piano went away closes without an error";
    EXPECT_EQ(FindDevice(input, piano.mName), kNoDevice);
    BG_MIDIDeviceCaps caps;
    EXPECT_EQ(input.Capabilities(device, caps), BG_MIDIResult::BadDeviceId);
    EXPECT_EQ(input.Open(device, &ReceivedMessages::Callback, keys.Instance()), BG_MIDIResult::BadDeviceId);

    piano.mSwitchOn();
    EXPECT_TRUE(heard()) << "the piano back is announced";
    EXPECT_EQ(WaitForDevice(input, piano.mName, true), device) << "the piano is back under its old number";
    ASSERT_EQ(input.Open(device, &ReceivedMessages::Callback, keys.Instance()), 0u) << "and taken again";
    ASSERT_EQ(input.Start(), 0u);
    piano.mStrike(62);
    ASSERT_TRUE(keys.WaitForCount(2));
    EXPECT_EQ(keys.Messages(), (std::vector<u32>{BG_PackShortMessage(0x90, 60, 100), BG_PackShortMessage(0x90, 62, 100)}));
    EXPECT_EQ(input.Close(), 0u);
}

TEST(AlsaPlug, AProgramsPianoStartedLaterIsListedTakenGoneAndTakenAgain)
{
    if (const std::string missing = MissingSequencer(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    std::unique_ptr<UserPiano> user;
    Piano piano{"Clavorune Test Piano Later",
                [&] {
                    user = std::make_unique<UserPiano>("Clavorune Test Piano Later");
                    ASSERT_TRUE(user->Ok());
                },
                [&] { user.reset(); },
                [&](int note) { user->PlayNote(0, note, 100); }};
    ComesGoesAndComesBack(piano);
}

class AlsaKernelPlug : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = KernelPianos::Unavailable(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        const std::vector<KernelPort> ports = KernelPianos::Ports();
        ASSERT_FALSE(ports.empty()) << "the kernel's virtual MIDI ports (snd-virmidi) are plugged in at the start";
        mPort = ports.front();
        ASSERT_TRUE(KernelPianos::Unplug());
        mUnplugged = true;
    }
    void TearDown() override
    {
        // The next tests find the ports as this one did.
        if (mUnplugged) {
            EXPECT_TRUE(KernelPianos::Plug());
            EXPECT_TRUE(WaitUntil([] { return !KernelPianos::Ports().empty(); }));
        }
    }

    KernelPort mPort;
    bool mUnplugged = false;
};

TEST_F(AlsaKernelPlug, APianoPluggedInLaterIsListedTakenUnpluggedAndTakenAgain)
{
    Piano piano{mPort.mName, [] { ASSERT_TRUE(KernelPianos::Plug()); },
                [] { ASSERT_TRUE(KernelPianos::Unplug()); },
                [&](int note) {
                    // The keys are bytes on the port's raw device, as a USB piano's.
                    RawMIDIDevice raw(mPort.mRawDevice);
                    ASSERT_TRUE(raw.Ok()) << mPort.mRawDevice;
                    ASSERT_TRUE(raw.Write({0x90, static_cast<u8>(note), 100}));
                }};
    ComesGoesAndComesBack(piano);
}

}  // namespace
