#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// Renders blocks of 128 frames, as the audio driver asks for them, until
// the synthesizer rests; answers the milliseconds that took, -1 when it did
// not rest within ten seconds. peak is the loudest sample on the way.
double MillisecondsToRest(BG_Synthesizer& synth, float& peak)
{
    std::vector<float> left(128), right(128);
    peak = 0.0f;
    for (int block = 0; block < 3750; ++block) {
        if (synth.Resting()) {
            return block * 128 * 1000.0 / BG_Synthesizer::kSampleRate;
        }
        synth.RenderBlock(left.data(), right.data(), 128);
        for (int i = 0; i < 128; ++i) {
            peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
        }
    }
    return -1.0;
}

TEST_F(SynthesizerTest, RestsOnceSilentAndTheNextMessageWakesIt)
{
    float peak = 0.0f;
    // Silent from the start: it rests after the rest time, no sooner.
    const double first = MillisecondsToRest(mSynth, peak);
    EXPECT_GE(first, BG_Synthesizer::kRestAfterMs);
    EXPECT_LT(first, BG_Synthesizer::kRestAfterMs + 10.0);

    std::vector<float> left(128, 1.0f), right(128, 1.0f);
    mSynth.RenderBlock(left.data(), right.data(), 128);
    EXPECT_EQ(*std::max_element(left.begin(), left.end()), 0.0f) << "a resting block is silence";
    EXPECT_EQ(*std::min_element(right.begin(), right.end()), 0.0f);

    // A held note never rests, however long; its release rests once the
    // tails have died away.
    mSynth.Send(BG_PackShortMessage(0x90, 60, 100));
    EXPECT_FALSE(mSynth.Resting());
    for (int block = 0; block < 400; ++block) {  // about a second
        mSynth.RenderBlock(left.data(), right.data(), 128);
        ASSERT_FALSE(mSynth.Resting());
    }
    mSynth.Send(BG_PackShortMessage(0x80, 60, 64));
    const double released = MillisecondsToRest(mSynth, peak);
    EXPECT_GT(peak, 0.01f) << "the note sounded on its way out";
    EXPECT_GT(released, BG_Synthesizer::kRestAfterMs);
    EXPECT_LT(released, 5000.0);

    // Any message wakes it, and the next block renders it.
    mSynth.Send(BG_PackShortMessage(0x90, 67, 100));
    EXPECT_FALSE(mSynth.Resting());
    float loudest = 0.0f;
    for (int block = 0; block < 20; ++block) {  // the piano's attack
        mSynth.RenderBlock(left.data(), right.data(), 128);
        for (float sample : left) loudest = std::max(loudest, std::abs(sample));
    }
    EXPECT_GT(loudest, 0.01f);
}

// Until it rests, the blocks are what FluidSynth renders with its reverb and
// chorus; by then a twin that goes on rendering is below the silent level.
TEST_F(SynthesizerTest, RendersTheEffectsUntilTheyHaveDiedAway)
{
    BG_Synthesizer twin;
    std::string failure;
    ASSERT_TRUE(twin.LoadSoundfont(failure)) << failure;
    for (BG_Synthesizer* synth : {&mSynth, &twin}) {
        synth->Send(BG_PackShortMessage(0xB0, 91, 127));  // reverb send
        synth->Send(BG_PackShortMessage(0xB0, 93, 127));  // chorus send
        synth->Send(BG_PackShortMessage(0x90, 72, 120));
    }
    std::vector<float> left(128), right(128), twinLeft(128), twinRight(128);
    int blocks = 0;
    float largestDifference = 0.0f;
    for (; blocks < 8000 && !mSynth.Resting(); ++blocks) {
        if (blocks == 40) {
            mSynth.Send(BG_PackShortMessage(0x80, 72, 64));
            twin.Send(BG_PackShortMessage(0x80, 72, 64));
        }
        mSynth.RenderBlock(left.data(), right.data(), 128);
        fluid_synth_write_float(twin.Synth(), 128, twinLeft.data(), 0, 1, twinRight.data(), 0, 1);
        for (int i = 0; i < 128; ++i) {
            largestDifference = std::max({largestDifference, std::abs(left[i] - twinLeft[i]),
                                          std::abs(right[i] - twinRight[i])});
        }
    }
    ASSERT_TRUE(mSynth.Resting());
    EXPECT_EQ(largestDifference, 0.0f);
    float tail = 0.0f;
    for (int block = 0; block < 400; ++block) {
        fluid_synth_write_float(twin.Synth(), 128, twinLeft.data(), 0, 1, twinRight.data(), 0, 1);
        for (int i = 0; i < 128; ++i) {
            tail = std::max({tail, std::abs(twinLeft[i]), std::abs(twinRight[i])});
        }
    }
    EXPECT_LT(tail, BG_Synthesizer::kSilentPeak) << "it rested while a tail could still be heard";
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

// The audio server of the test run (scripts/test starts one): while the
// synthesizer rests the driver's thread waits and hands the server nothing;
// the next note wakes it and is rendered.
TEST(SynthOutputTest, TheDriverWaitsWhileItRestsAndTheNextNoteWakesIt)
{
    if (std::getenv("PULSE_SERVER") == nullptr) {
        GTEST_SKIP() << "no audio server of the test run (PULSE_SERVER)";
    }
    BG_SynthMIDIOutput output({"pulseaudio"});
    ASSERT_EQ(output.Open(0), 0u);
    ASSERT_TRUE(output.CanRest());
    const auto waitFor = [](auto condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    ASSERT_TRUE(waitFor([&] { return output.Waiting(); })) << "it never rested";
    const u64 blocks = output.BlocksRendered();
    EXPECT_GT(blocks, 0u);
    EXPECT_TRUE(output.Synthesizer().Resting());

    EXPECT_EQ(output.Send(BG_PackShortMessage(0x90, 60, 100)), 0u);
    EXPECT_TRUE(waitFor([&] { return output.BlocksRendered() > blocks + 4; })) << "the note did not wake it";
    EXPECT_GT(fluid_synth_get_active_voice_count(output.Synthesizer().Synth()), 0);
    EXPECT_FALSE(output.Synthesizer().Resting());
    // Closing while it runs, and while it waits, returns.
    EXPECT_EQ(output.Close(), 0u);
    ASSERT_EQ(output.Open(0), 0u);
    ASSERT_TRUE(waitFor([&] { return output.Waiting(); }));
    EXPECT_EQ(output.Close(), 0u);
}

}  // namespace
