// The built-in General MIDI synthesizer (FluidSynth): what a new user hears
// with no MIDI hardware and no setup.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "base/Types.h"
#include "platform/MIDIBackend.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

// A synthesizer with its soundfont, rendering into memory; no audio output.
class BG_Synthesizer {
public:
    static constexpr double kSampleRate = 48000.0;

    BG_Synthesizer();
    ~BG_Synthesizer();
    BG_Synthesizer(const BG_Synthesizer&) = delete;
    BG_Synthesizer& operator=(const BG_Synthesizer&) = delete;

    // Loads the General MIDI soundfont once; later calls answer at once.
    // On failure, failure says why.
    bool LoadSoundfont(std::string& failure);
    bool SoundfontLoaded() const { return mSoundfont >= 0; }
    const std::string& SoundfontPath() const { return mSoundfontPath; }

    // Plays one short message (low byte first); anything else is ignored.
    // Any message wakes a resting synthesizer.
    void Send(u32 shortMessage);
    void AllSoundsOff();
    // frames × 2 interleaved 16-bit samples (left, right), always rendered.
    void Render(i16* samples, u32 frames);

    // One block for an audio driver: left and right get frames samples each,
    // effects included, unless the synthesizer rests: then the block is
    // silence and nothing is rendered. It rests once no voice has sounded
    // and its output (reverb and chorus tails too) has stayed below the
    // quietest 16-bit step for kRestAfterMs; the next message wakes it.
    // Called from one thread at a time.
    void RenderBlock(float* left, float* right, u32 frames);
    bool Resting() const { return mRestMark.load() == mMessages.load(); }
    static constexpr double kRestAfterMs = 250.0;
    // Below half the step of 16-bit audio.
    static constexpr float kSilentPeak = 1.0f / 65536.0f;

    fluid_settings_t* Settings() { return mSettings; }
    fluid_synth_t* Synth() { return mSynth; }

    // The soundfont files tried, in order: FluidSynth's default soundfont,
    // then Debian's General MIDI soundfonts.
    std::vector<std::string> SoundfontCandidates() const;

private:
    fluid_settings_t* mSettings = nullptr;
    fluid_synth_t* mSynth = nullptr;
    int mSoundfont = -1;
    std::string mSoundfontPath;
    // Messages counted as they arrive; the synthesizer rests while the
    // count is the one it had when it went to rest. A message that arrives
    // while a silent block renders keeps it awake for the next block.
    std::atomic<u64> mMessages{0};
    std::atomic<u64> mRestMark{~u64{0}};
    u32 mSilentFrames = 0;
};

// The synthesizer as one output device, "Clavorune Synthesizer". Opening
// starts the first audio driver that works (PipeWire and PulseAudio through
// the pulseaudio driver, else ALSA) with small buffers; closing stops the
// driver and keeps the soundfont, so that opening again is quick.
// The driver's thread asks for each block through RenderBlock; while the
// synthesizer rests the thread waits for the next message instead of
// handing the audio server silence 375 times a second, and the server's
// stream runs dry. The next note is rendered into the block the thread was
// waiting to fill, the first of the stream's new start, so it is heard no
// later than a note played into a running stream.
class BG_SynthMIDIOutput : public BG_MIDIOutputBackend {
public:
    static constexpr const char* kName = "Clavorune Synthesizer";
    static constexpr int kPeriodSize = 128;  // frames
    static constexpr int kPeriods = 3;

    explicit BG_SynthMIDIOutput(std::vector<std::string> audioDrivers = {"pulseaudio", "alsa"});
    ~BG_SynthMIDIOutput() override;

    u32 DeviceCount() override { return 1; }
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override;
    u32 Open(u32 device) override;
    u32 Send(u32 shortMessage) override;
    u32 Close() override;
    u32 ErrorText(u32 code, std::string& text) override;

    // Audio buffered between the synthesizer and the speakers.
    static double BufferMilliseconds();
    // The driver that plays, or "" while closed.
    const std::string& AudioDriver() const { return mDriverName; }
    BG_Synthesizer& Synthesizer() { return mSynthesizer; }
    // Whether the driver asks for its blocks through the resting path (a
    // driver without that way, such as "file", renders all the time).
    bool CanRest() const { return mRests; }
    // True while the driver's thread waits for a message.
    bool Waiting() const { return mWaiting.load(); }
    // Blocks handed to the driver since opening.
    u64 BlocksRendered() const { return mBlocks.load(); }

private:
    u32 Fail(u32 code, const std::string& detail);
    static int RenderForDriver(void* self, int frames, int nfx, float* fx[], int nout, float* out[]);
    void WakeDriver();

    std::vector<std::string> mAudioDrivers;
    BG_Synthesizer mSynthesizer;
    fluid_audio_driver_t* mDriver = nullptr;
    std::string mDriverName;
    bool mRests = false;
    std::mutex mWaitLock;
    std::condition_variable mWake;
    bool mClosing = false;
    std::atomic<bool> mWaiting{false};
    std::atomic<u64> mBlocks{0};
    u32 mLastCode = 0;
    std::string mLastDetail;
};
