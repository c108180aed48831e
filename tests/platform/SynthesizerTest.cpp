#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "midi/FakeMIDISystem.h"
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
    BG_MIDIOutput& port = BG_MIDI::Output();
    const BG_MIDIFailure failure = port.Open(0);
    EXPECT_EQ(failure.mProblem, BG_MIDIProblem::DeviceError);
    EXPECT_EQ(failure.mCode, BG_MIDIResult::NoDriver);
    EXPECT_EQ(failure.mText, "The built-in synthesizer found no working sound output (tried no-such-driver).");
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(port.GivenUp());
    EXPECT_TRUE(system.Boxes().empty()) << "the port shows nothing; the game decides";
    EXPECT_FALSE(port.Open(0).Failed()) << "given up: told once";
    EXPECT_EQ(port.PlayNote(0, 60, 100), 5u);
}

// The samples of a 16-bit PCM WAV file, interleaved; empty when the file is
// no such WAV. `channels` and `rate` come from its format chunk.
std::vector<i16> WavSamples(const std::filesystem::path& path, u32& channels, u32& rate)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto le = [&](std::size_t at, int size) {
        u32 value = 0;
        for (int i = size - 1; i >= 0; --i) {
            value = value << 8 | static_cast<u8>(bytes[at + i]);
        }
        return value;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return {};
    }
    u32 bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = std::min<std::size_t>(le(at + 4, 4), bytes.size() - at - 8);
        if (id == "fmt " && size >= 16) {
            channels = le(at + 10, 2);
            rate = le(at + 12, 4);
            bits = le(at + 22, 2);
        } else if (id == "data" && bits == 16) {
            std::vector<i16> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<i16>(le(at + 8 + 2 * i, 2));
            }
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// FluidSynth's file driver stands in for a sound card: opening, playing,
// closing and opening again, with the soundfont loaded only once.
TEST(SynthOutputTest, OpensPlaysClosesAndKeepsTheSoundfont)
{
    namespace fs = std::filesystem;
    const fs::path wav = fs::temp_directory_path() / ("clavorune-synth-" + std::to_string(getpid()) + ".wav");
    struct Remove {
        fs::path path;
        ~Remove() { fs::remove(path); }
    } removeWav{wav};

    BG_SynthMIDIOutput output({"file"});
    fluid_settings_setstr(output.Synthesizer().Settings(), "audio.file.name", wav.c_str());
    ASSERT_EQ(output.Open(0), 0u);
    EXPECT_EQ(output.AudioDriver(), "file");
    EXPECT_EQ(output.Open(0), BG_MIDIResult::Allocated);
    fluid_synth_t* synth = output.Synthesizer().Synth();
    ASSERT_EQ(fluid_synth_sfcount(synth), 1);
    const int soundfont = fluid_sfont_get_id(fluid_synth_get_sfont(synth, 0));

    EXPECT_EQ(output.Send(BG_PackShortMessage(0x91, 60, 100)), 0u);
    // The driver renders in its own thread as time passes: wait until it has
    // written half a second past the note-on.
    const std::uintmax_t halfASecond = 44 + std::uintmax_t(BG_Synthesizer::kSampleRate) * 2 * 2 / 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::error_code error;
    while (fs::file_size(wav, error) < halfASecond || error) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the file driver wrote no audio";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(output.Close(), 0u);
    EXPECT_TRUE(output.Synthesizer().SoundfontLoaded());
    EXPECT_EQ(output.AudioDriver(), "");

    u32 channels = 0, rate = 0;
    const std::vector<i16> samples = WavSamples(wav, channels, rate);
    EXPECT_EQ(channels, 2u);
    EXPECT_EQ(rate, u32(BG_Synthesizer::kSampleRate));
    ASSERT_GE(samples.size(), 2 * kBlock) << "no 16-bit PCM audio in " << wav;
    double loudest = 0;
    for (std::size_t block = 0; block + 2 * kBlock <= samples.size(); block += 2 * kBlock) {
        double sum = 0;
        for (std::size_t i = block; i < block + 2 * kBlock; ++i) {
            sum += double(samples[i]) * samples[i];
        }
        loudest = std::max(loudest, std::sqrt(sum / (2 * kBlock)));
    }
    EXPECT_GT(loudest, 500.0) << "the note-on did not sound in the file";

    // Opening again starts a driver for the same synthesizer and soundfont:
    // a second load would have given the soundfont a new id.
    ASSERT_EQ(output.Open(0), 0u);
    EXPECT_EQ(output.Synthesizer().Synth(), synth);
    ASSERT_EQ(fluid_synth_sfcount(synth), 1);
    EXPECT_EQ(fluid_sfont_get_id(fluid_synth_get_sfont(synth, 0)), soundfont);
    EXPECT_EQ(output.Close(), 0u);
}

}  // namespace
