#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/AlsaMIDI.h"
#include "platform/AlsaPortTable.h"
#include "platform/CombinedMIDIOutput.h"
#include "platform/InProcessMIDI.h"
#include "midi/MIDI.h"
#include "midi/MIDIDevices.h"

namespace {

bool HaveSequencer()
{
    return access("/dev/snd/seq", R_OK | W_OK) == 0;
}

// ------------------------------------------------------ names and numbers

TEST(AlsaNamesTest, StableNamesFromClientAndPort)
{
    struct Case {
        bool mKernel;
        const char* mClient;
        const char* mPort;
        const char* mName;
    };
    const Case cases[] = {
        {true, "Digital Piano", "Digital Piano MIDI 1", "Digital Piano MIDI 1"},
        {true, "Midi Through", "Midi Through Port-0", "Midi Through Port-0"},
        {false, "VMPK Output", "out", "VMPK Output"},
        {false, "FLUID Synth (4187)", "Synth input port (4187:0)", "FLUID Synth"},
        {true, "USB", "USB Keys (20:0)", "USB Keys"},
        {true, "USB", "Keys (beta)", "Keys (beta)"},
        {true, "USB", "Keys (2:x)", "Keys (2:x)"},
        {true, "USB Keys", "", "USB Keys"},  // an unnamed port: its client's name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BG_AlsaBaseName(c.mKernel, c.mClient, c.mPort), c.mName) << c.mClient << " / " << c.mPort;
    }
}

TEST(AlsaNamesTest, DuplicatesAreNumberedWithin31Bytes)
{
    std::vector<std::string> names = {"Piano", "Piano", "Organ", "Piano", "Piano 2",
                                      std::string(40, 'x'), std::string(40, 'x')};
    BG_NumberDuplicateNames(names);
    EXPECT_EQ(names[0], "Piano");
    EXPECT_EQ(names[1], "Piano 2");
    EXPECT_EQ(names[2], "Organ");
    EXPECT_EQ(names[3], "Piano 3");
    EXPECT_EQ(names[4], "Piano 2 2");  // never equal to an earlier name
    EXPECT_EQ(names[5], std::string(31, 'x'));
    EXPECT_EQ(names[6], std::string(29, 'x') + " 2");
}

TEST(AlsaNamesTest, CutsOnACharacterBoundary)
{
    // 30 ASCII bytes and then a two-byte "ü": the cut may not split it.
    std::vector<std::string> names = {std::string(30, 'a') + "\xC3\xBC" + "b"};
    BG_NumberDuplicateNames(names);
    EXPECT_EQ(names[0], std::string(30, 'a'));
    EXPECT_EQ(BG_CutUtf8("Fl\xC3\xBCgel", 3), "Fl");
    EXPECT_EQ(BG_CutUtf8("Fl\xC3\xBCgel", 4), "Fl\xC3\xBC");
}

TEST(AlsaNamesTest, SynthPortTypesAreSynthesizers)
{
    EXPECT_EQ(BG_AlsaPortTechnology(SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE),
              BG_MIDITechnology::MidiPort);
    for (unsigned type : {SND_SEQ_PORT_TYPE_SYNTH, SND_SEQ_PORT_TYPE_SYNTHESIZER, SND_SEQ_PORT_TYPE_DIRECT_SAMPLE,
                          SND_SEQ_PORT_TYPE_SAMPLE}) {
        EXPECT_NE(BG_AlsaPortTechnology(SND_SEQ_PORT_TYPE_MIDI_GENERIC | type), BG_MIDITechnology::MidiPort) << type;
    }
}

TEST(AlsaPortTableTest, NumbersStayWhilePortsComeAndGo)
{
    BG_AlsaPortTable table;
    table.Update({{"Piano", 20, 0}, {"Pads", 24, 0}});
    table.Update({{"Pads", 28, 0}, {"Organ", 32, 0}});  // the piano is unplugged, the pads moved
    ASSERT_EQ(table.Ports().size(), 3u);
    EXPECT_EQ(table.Ports()[0].mName, "Piano");
    EXPECT_FALSE(table.Ports()[0].mPresent);
    EXPECT_EQ(table.Ports()[1].mClient, 28);
    EXPECT_TRUE(table.Ports()[1].mPresent);
    EXPECT_EQ(table.Ports()[2].mName, "Organ");
    table.Update({{"Piano", 36, 0}});  // plugged in again elsewhere
    EXPECT_TRUE(table.Ports()[0].mPresent);
    EXPECT_EQ(table.Ports()[0].mClient, 36);
    EXPECT_FALSE(table.Ports()[1].mPresent);
}

TEST(CombinedOutputTest, LaterDevicesAreNumberedAfterAllKnownOnes)
{
    BG_InProcessMIDIOutput ports;
    BG_InProcessMIDIOutput synth;
    ports.mDevices = {{"Port A"}};
    synth.mDevices = {{"Synth", BG_MIDITechnology::SoftwareSynth}};
    BG_CombinedMIDIOutput combined({&ports, &synth});
    ASSERT_EQ(combined.DeviceCount(), 2u);
    ports.mDevices.push_back({"Port B"});
    ASSERT_EQ(combined.DeviceCount(), 3u);
    BG_MIDIDeviceCaps caps;
    combined.Capabilities(1, caps);
    EXPECT_EQ(caps.mName, "Synth");  // still device 1
    combined.Capabilities(2, caps);
    EXPECT_EQ(caps.mName, "Port B");

    ASSERT_EQ(combined.Open(1), 0u);
    EXPECT_EQ(combined.Open(2), BG_MIDIResult::Allocated);
    combined.Send(0x643C90);
    EXPECT_EQ(synth.Sent(), (std::vector<u32>{0x643C90}));
    EXPECT_TRUE(ports.Sent().empty());
    EXPECT_EQ(combined.Close(), 0u);
    EXPECT_EQ(combined.Send(0x643C90), BG_MIDIResult::InvalidHandle);
    EXPECT_EQ(combined.Open(7), BG_MIDIResult::BadDeviceId);
}

// A machine without /dev/snd/seq: no devices, failures with codes, no crash.
TEST(AlsaMIDITest, WithoutSequencerThereAreNoDevices)
{
    if (HaveSequencer()) {
        GTEST_SKIP() << "this machine has /dev/snd/seq";
    }
    BG_AlsaMIDIOutput output;
    BG_AlsaMIDIInput input;
    EXPECT_EQ(output.DeviceCount(), 0u);
    EXPECT_EQ(input.DeviceCount(), 0u);
    EXPECT_EQ(output.Open(0), BG_MIDIResult::NoDriver);
    EXPECT_EQ(input.Open(0, &BG_MIDIInputProc, 0), BG_MIDIResult::NoDriver);
    EXPECT_EQ(input.Start(), BG_MIDIResult::InvalidHandle);
    EXPECT_EQ(output.Send(0x643C90), BG_MIDIResult::InvalidHandle);
    // The whole system: only the built-in synthesizer.
    BG_MIDIOutputBackend& system = BG_SystemMIDIOutput();
    ASSERT_EQ(system.DeviceCount(), 1u);
    BG_MIDIDeviceCaps caps;
    system.Capabilities(0, caps);
    EXPECT_EQ(caps.mName, "Clavorune Synthesizer");
    EXPECT_EQ(BG_SystemMIDIInput().DeviceCount(), 0u);

    // With the shipped settings (empty names) the game plays on the synthesizer.
    BG_MIDIDevices devices;
    devices.EnumerateDevices(system, BG_SystemMIDIInput());
    EXPECT_EQ(devices.SelectOutput(""), 0u);
    EXPECT_EQ(devices.mOutputNames, (std::vector<std::string>{"Clavorune Synthesizer"}));
    EXPECT_EQ(devices.SelectInput(""), BG_MIDIDevices::kNone);
}

}  // namespace
