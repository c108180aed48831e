// The echo path of a piano key: input callback, echo, output send and the
// game's input queue, while another thread runs a busy frame loop (the
// queued notes into the keyboard model, judging and the music box).
// Reports the median and the 99.9th percentile of one message's cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "midi/MIDI.h"
#include "midi/MusicBox.h"
#include "midi/QueuedKeyboardGame.h"
#include "platform/Synthesizer.h"
#include "play/Keyboard.h"

namespace {

// Takes every message and forgets it: the cost of our own code.
class NullOutput : public BG_MIDIOutputBackend {
public:
    u32 DeviceCount() override { return 1; }
    u32 Capabilities(u32, BG_MIDIDeviceCaps& caps) override
    {
        caps.mName = "Null";
        return 0;
    }
    u32 Open(u32) override { return 0; }
    u32 Send(u32 message) override
    {
        mLast.store(message, std::memory_order_relaxed);
        return 0;
    }
    u32 Close() override { return 0; }
    u32 ErrorText(u32 code, std::string& text) override { return BG_MIDIResultText(code, text); }

private:
    std::atomic<u32> mLast{0};
};

// The built-in synthesizer without an audio driver; the frame loop thread
// renders from it as the audio thread would.
class SynthOutput : public NullOutput {
public:
    SynthOutput()
    {
        std::string failure;
        mSynth.LoadSoundfont(failure);
    }
    u32 Send(u32 message) override
    {
        mSynth.Send(message);
        return 0;
    }
    BG_Synthesizer mSynth;
};

class NoInput : public BG_MIDIInputBackend {
public:
    u32 DeviceCount() override { return 0; }
    u32 Capabilities(u32, BG_MIDIDeviceCaps&) override { return BG_MIDIResult::BadDeviceId; }
    u32 Open(u32, BG_MIDIInputCallback, std::uintptr_t) override { return BG_MIDIResult::BadDeviceId; }
    u32 Start() override { return 0; }
    u32 Stop() override { return 0; }
    u32 Close() override { return 0; }
    u32 ErrorText(u32 code, std::string& text) override { return BG_MIDIResultText(code, text); }
};


template <class Output>
void EchoPath(benchmark::State& state)
{
    Output output;
    NoInput input;
    BG_MIDI::ResetState();
    BG_MIDI::SetBackends(&output, &input);
    BG_MIDI::Output().Open(0);
    BG_Keyboard keyboard;
    BG_QueuedKeyboardGame game(keyboard);
    BG_SetMIDINoteReceiver(&game);
    BG_MusicBox box;

    std::atomic<bool> stop{false};
    std::thread frameLoop([&] {
        std::vector<i16> audio(2 * 128);
        for (u32 frame = 0; !stop.load(std::memory_order_relaxed); ++frame) {
            game.TakeNotes();
            game.mKeyboard.UpdateKeys();
            for (u32 note = 0; note < 128; ++note) {
                if (game.mKeyboard.WrongKeyDown(note) && game.mKeyboard.KeyPressed(note)) {
                    game.mKeyboard.SetFailureKey(note);
                }
            }
            box.StopSoundNote(40 + (frame + 7) % 8);
            box.SetSoundNote(40 + frame % 8, 80);
            box.Flush();
            if constexpr (std::is_same_v<Output, SynthOutput>) {
                output.mSynth.Render(audio.data(), 128);
            }
        }
    });

    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    u32 round = 0;
    for (auto _ : state) {
        const u32 note = 60 + round % 24;
        const u32 message = (round & 1) ? BG_PackShortMessage(0x90, note, 0) : BG_PackShortMessage(0x90, note, 90);
        if (round & 1) {
            ++round;  // the next press is another key
        }
        ++round;
        const auto start = std::chrono::steady_clock::now();
        BG_MIDIInputProc(BG_MIDIInputNotice::Data, 0, message, 0);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    stop = true;
    frameLoop.join();
    BG_SetMIDINoteReceiver(nullptr);
    BG_MIDI::ResetState();
    BG_MIDI::SetBackends(nullptr, nullptr);

    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, std::size_t(q * samples.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = samples.back();
    state.counters["buffer_ms"] = BG_SynthMIDIOutput::BufferMilliseconds();
}

// The synthesizer as the game opens it, on the audio server of the run
// (PULSE_SERVER): from a note-on sent while it rests (its audio thread
// waiting) to the first block rendered with that note, against the same in
// a running stream (the next block after the note). Each rest takes a
// quarter of a second of silence, so there are few rounds.
void WakeFromRest(benchmark::State& state)
{
    if (std::getenv("PULSE_SERVER") == nullptr) {
        state.SkipWithError("no audio server of the run (PULSE_SERVER)");
        return;
    }
    BG_SynthMIDIOutput output({"pulseaudio"});
    if (output.Open(0) != 0 || !output.CanRest()) {
        state.SkipWithError("the synthesizer's audio did not open");
        return;
    }
    const bool resting = state.range(0) != 0;
    const auto waitFor = [](auto condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        return condition();
    };
    // The stream's start is not part of a key's way to the sound: on the
    // tests' server the block after a new stream's first comes about two
    // seconds later. The stream flows once a few periods have gone by.
    const u64 started = output.BlocksRendered();
    output.Send(BG_PackShortMessage(0x90, 72, 1));
    waitFor([&] { return output.BlocksRendered() > started + 4 * BG_SynthMIDIOutput::kPeriods; });
    output.Send(BG_PackShortMessage(0x80, 72, 64));
    std::vector<double> samples;
    u32 round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (resting) {
            waitFor([&] { return output.Waiting(); });
        } else {
            // A stream kept running by a held note of another key.
            output.Send(BG_PackShortMessage(0x91, 40, 30));
            waitFor([&] { return !output.Waiting(); });
        }
        const u64 blocks = output.BlocksRendered();
        const u32 note = 60 + round++ % 12;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        output.Send(BG_PackShortMessage(0x90, note, 90));
        waitFor([&] { return output.BlocksRendered() > blocks; });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
        state.PauseTiming();
        output.Send(BG_PackShortMessage(0x80, note, 64));
        output.Send(BG_PackShortMessage(0x81, 40, 64));
        state.ResumeTiming();
    }
    output.Close();
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["max_us"] = samples.back();
}
BENCHMARK(WakeFromRest)->ArgName("resting")->Arg(1)->Arg(0)->UseManualTime()->Iterations(12)->Unit(benchmark::kMicrosecond);

BENCHMARK_TEMPLATE(EchoPath, NullOutput)->UseManualTime()->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(EchoPath, SynthOutput)->UseManualTime()->Iterations(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
