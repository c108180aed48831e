// Against the real ALSA sequencer: a virtual piano of the test's own, with
// one port we can read from and write to.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/AlsaMIDI.h"

namespace {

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

class VirtualPiano {
public:
    VirtualPiano()
    {
        if (snd_seq_open(&mSeq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
            mSeq = nullptr;
            return;
        }
        snd_seq_set_client_name(mSeq, kPianoName);
        mPort = snd_seq_create_simple_port(
            mSeq, "keys",
            SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }
    ~VirtualPiano()
    {
        if (mSeq) {
            snd_seq_close(mSeq);
        }
    }
    bool Ok() const { return mSeq && mPort >= 0; }

    void PlayNote(int channel, int note, int velocity)
    {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_noteon(&event, channel, note, velocity);
        snd_seq_ev_set_source(&event, mPort);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_event_output_direct(mSeq, &event);
    }

    // The next note event sent to us, within a second.
    bool ReceiveNote(snd_seq_event_t& received)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < deadline) {
            snd_seq_event_t* event = nullptr;
            if (snd_seq_event_input(mSeq, &event) >= 0 && event &&
                (event->type == SND_SEQ_EVENT_NOTEON || event->type == SND_SEQ_EVENT_NOTEOFF)) {
                received = *event;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    snd_seq_t* mSeq = nullptr;
    int mPort = -1;
};

class AlsaLiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access("/dev/snd/seq", R_OK | W_OK) != 0) {
            GTEST_SKIP() << "no ALSA sequencer: /dev/snd/seq is missing or not accessible";
        }
        ASSERT_TRUE(mPiano.Ok());
    }

    static u32 Find(BG_MIDIOutputBackend& output, const std::string& name)
    {
        const u32 count = output.DeviceCount();
        for (u32 k = 0; k < count; ++k) {
            BG_MIDIDeviceCaps caps;
            if (output.Capabilities(k, caps) == 0 && caps.mName == name) {
                return k;
            }
        }
        return 0xFFFFFFFF;
    }
    static u32 Find(BG_MIDIInputBackend& input, const std::string& name)
    {
        const u32 count = input.DeviceCount();
        for (u32 k = 0; k < count; ++k) {
            BG_MIDIDeviceCaps caps;
            if (input.Capabilities(k, caps) == 0 && caps.mName == name) {
                return k;
            }
        }
        return 0xFFFFFFFF;
    }

    VirtualPiano mPiano;
};

TEST_F(AlsaLiveTest, ListsThePianoByItsClientNameAndNotItself)
{
    BG_AlsaMIDIOutput output;
    BG_AlsaMIDIInput input;
    EXPECT_NE(Find(output, kPianoName), 0xFFFFFFFF);
    EXPECT_NE(Find(input, kPianoName), 0xFFFFFFFF);
    EXPECT_EQ(Find(output, "Clavorune"), 0xFFFFFFFF);
    EXPECT_EQ(Find(input, "Clavorune"), 0xFFFFFFFF);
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
    const u32 device = Find(output, kPianoName);
    ASSERT_NE(device, 0xFFFFFFFF);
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

std::mutex gReceivedLock;
std::vector<u32> gReceived;

void Record(u32 notice, std::uintptr_t, u32 param1, u32)
{
    if (notice == BG_MIDIInputNotice::Data) {
        std::lock_guard<std::mutex> guard(gReceivedLock);
        gReceived.push_back(param1);
    }
}

std::size_t ReceivedCount()
{
    std::lock_guard<std::mutex> guard(gReceivedLock);
    return gReceived.size();
}

TEST_F(AlsaLiveTest, InputDeliversThePianosKeysUntilStopped)
{
    BG_AlsaMIDIInput input;
    const u32 device = Find(input, kPianoName);
    ASSERT_NE(device, 0xFFFFFFFF);
    gReceived.clear();
    ASSERT_EQ(input.Open(device, &Record, 0), 0u);
    ASSERT_EQ(input.Start(), 0u);
    mPiano.PlayNote(9, 36, 80);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (ReceivedCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(ReceivedCount(), 1u);
    {
        std::lock_guard<std::mutex> guard(gReceivedLock);
        EXPECT_EQ(gReceived[0], BG_PackShortMessage(0x99, 36, 80));
    }
    ASSERT_EQ(input.Stop(), 0u);
    mPiano.PlayNote(0, 40, 80);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReceivedCount(), 1u);
    EXPECT_EQ(input.Close(), 0u);
}

}  // namespace
