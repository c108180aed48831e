// The built-in General MIDI synthesizer (FluidSynth): what a new user hears
// with no MIDI hardware and no setup.
#pragma once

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
    void Send(u32 shortMessage);
    void AllSoundsOff();
    // frames × 2 interleaved 16-bit samples (left, right).
    void Render(i16* samples, u32 frames);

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
};

// The synthesizer as one output device, "Clavorune Synthesizer". Opening
// starts the first audio driver that works (PipeWire and PulseAudio through
// the pulseaudio driver, else ALSA) with small buffers; closing stops the
// driver and keeps the soundfont, so that opening again is quick.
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

private:
    u32 Fail(u32 code, const std::string& detail);

    std::vector<std::string> mAudioDrivers;
    BG_Synthesizer mSynthesizer;
    fluid_audio_driver_t* mDriver = nullptr;
    std::string mDriverName;
    u32 mLastCode = 0;
    std::string mLastDetail;
};
