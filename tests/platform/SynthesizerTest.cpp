#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "midi/FakeMIDIBackend.h"
#include "platform/Synthesizer.h"

namespace {

constexpr u32 kBlock = 480;  // 10 ms at 48 kHz

double BlockRms(BG_Synthesizer& synth)
{
    std::vector<i16> samples(2 * kBlock);
    synth.Render(samples.data(), kBlock);
    double sum = 0;
    for (i16 s : samples) {
        sum += double(s) * s;
    }
    return std::sqrt(sum / samples.size());
}

class SynthesizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string failure;
        if (!mSynth.LoadSoundfont(failure)) {
            GTEST_FAIL() << failure;  // the install script provides one
        }
    }
    BG_Synthesizer mSynth;
};

TEST_F(SynthesizerTest, NoteOnSoundsAndNoteOffFallsSilentInBoundedTime)
{
    EXPECT_LT(BlockRms(mSynth), 2.0);  // silent before any note (dither only)
    mSynth.Send(BG_PackShortMessage(0xC2, 1, 0));
    mSynth.Send(BG_PackShortMessage(0x92, 60, 100));
    double loudest = 0;
    for (int block = 0; block < 30; ++block) {
        loudest = std::max(loudest, BlockRms(mSynth));
    }
    EXPECT_GT(loudest, 500.0);

    mSynth.Send(BG_PackShortMessage(0x82, 60, 64));
    int blocksToSilence = 0;
    while (BlockRms(mSynth) > 5.0 && blocksToSilence < 500) {
        ++blocksToSilence;
    }
    // The piano's release (and the reverb tail) ends within two seconds.
    EXPECT_LT(blocksToSilence * 10, 2000);
}

TEST_F(SynthesizerTest, NoteOnWithVelocityZeroReleasesLikeANoteOff)
{
    mSynth.Send(BG_PackShortMessage(0x90, 67, 90));
    EXPECT_GT(BlockRms(mSynth) + BlockRms(mSynth), 100.0);
    mSynth.Send(BG_PackShortMessage(0x90, 67, 0));
    int blocks = 0;
    while (BlockRms(mSynth) > 5.0 && blocks < 500) {
        ++blocks;
    }
    EXPECT_LT(blocks * 10, 2000);
}

TEST_F(SynthesizerTest, AllSoundsOffSilencesAtOnce)
{
    for (u32 note : {48u, 52u, 55u}) {
        mSynth.Send(BG_PackShortMessage(0x91, note, 100));
    }
    EXPECT_GT(BlockRms(mSynth), 100.0);
    mSynth.AllSoundsOff();
    BlockRms(mSynth);
    // Only the reverb's tail of what was already rendered may remain.
    int blocks = 0;
    while (BlockRms(mSynth) > 5.0 && blocks < 500) {
        ++blocks;
    }
    EXPECT_LT(blocks * 10, 2000);
}

TEST(SynthOutputTest, IsOneSoftwareSynthesizerWithSmallBuffers)
{
    BG_SynthMIDIOutput output;
    EXPECT_EQ(output.DeviceCount(), 1u);
    BG_MIDIDeviceCaps caps;
    ASSERT_EQ(output.Capabilities(0, caps), 0u);
    EXPECT_EQ(caps.mName, "Clavorune Synthesizer");
    EXPECT_EQ(caps.mTechnology, BG_MIDITechnology::SoftwareSynth);
    EXPECT_EQ(output.Capabilities(1, caps), BG_MIDIResult::BadDeviceId);
    EXPECT_LE(BG_SynthMIDIOutput::BufferMilliseconds(), 10.0);
    EXPECT_EQ(output.Send(BG_PackShortMessage(0x90, 60, 100)), BG_MIDIResult::InvalidHandle);
}

TEST(SynthOutputTest, BrokenAudioDriverTakesThePortsFailurePath)
{
    BG_SynthMIDIOutput output({"no-such-driver"});
    FakeMIDISystem system;
    BG_MIDI::SetBackends(&output, &system.mInput);
    EXPECT_EQ(BG_MIDI::OpenOutput(0), BG_MIDIResult::NoDriver);
    EXPECT_EQ(BG_MIDI::mOutputOpen, 0u);
    EXPECT_EQ(BG_MIDI::mOutputFailed, 1u);
    const auto boxes = system.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].mCaption, "Failure to open MIDI output");
    EXPECT_EQ(boxes[0].mText, "The built-in synthesizer found no working sound output (tried no-such-driver).");
    EXPECT_EQ(boxes[1].mText,
              "Check system MIDI output.\nThe Program will continue without MIDI sound\n\n        Press Enter or Esc");
    EXPECT_EQ(BG_MIDI::OpenOutput(0), 0u);  // given up: no more boxes
    EXPECT_EQ(system.Boxes().size(), 2u);
    EXPECT_EQ(BG_MIDI::PlayNote(60, 100), 5u);
}

// FluidSynth's file driver stands in for a sound card: opening, playing,
// closing and opening again, with the soundfont loaded only once.
TEST(SynthOutputTest, OpensPlaysClosesAndKeepsTheSoundfont)
{
    const auto wav = std::filesystem::temp_directory_path() / ("clavorune-synth-" + std::to_string(getpid()) + ".wav");
    BG_SynthMIDIOutput output({"file"});
    fluid_settings_setstr(output.Synthesizer().Settings(), "audio.file.name", wav.c_str());
    ASSERT_EQ(output.Open(0), 0u);
    EXPECT_EQ(output.AudioDriver(), "file");
    EXPECT_EQ(output.Open(0), BG_MIDIResult::Allocated);
    EXPECT_EQ(output.Send(BG_PackShortMessage(0x91, 60, 100)), 0u);
    EXPECT_EQ(output.Close(), 0u);
    EXPECT_TRUE(output.Synthesizer().SoundfontLoaded());
    EXPECT_EQ(output.AudioDriver(), "");

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(output.Open(0), 0u);
    const auto reopen = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(output.Close(), 0u);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(reopen).count(), 500);
    std::filesystem::remove(wav);
}

}  // namespace
