#include "platform/Synthesizer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// Debian's General MIDI soundfonts; default-GM.sf2 is the alternative that
// points at the best one installed (FluidR3 when fluid-soundfont-gm is).
const char* const kDebianSoundfonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

}  // namespace

BG_Synthesizer::BG_Synthesizer()
{
    mSettings = new_fluid_settings();
    if (!mSettings) {
        return;
    }
    fluid_settings_setnum(mSettings, "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(mSettings, "synth.gain", 0.6);
    // Locking the samples in memory needs privileges a desktop user lacks.
    fluid_settings_setint(mSettings, "synth.lock-memory", 0);
    mSynth = new_fluid_synth(mSettings);
}

BG_Synthesizer::~BG_Synthesizer()
{
    if (mSynth) {
        delete_fluid_synth(mSynth);
    }
    if (mSettings) {
        delete_fluid_settings(mSettings);
    }
}

std::vector<std::string> BG_Synthesizer::SoundfontCandidates() const
{
    std::vector<std::string> candidates;
    char* configured = nullptr;
    if (mSettings && fluid_settings_dupstr(mSettings, "synth.default-soundfont", &configured) == FLUID_OK &&
        configured) {
        candidates.emplace_back(configured);
    }
    fluid_free(configured);
    for (const char* path : kDebianSoundfonts) {
        candidates.emplace_back(path);
    }
    return candidates;
}

bool BG_Synthesizer::LoadSoundfont(std::string& failure)
{
    if (mSoundfont >= 0) {
        return true;
    }
    if (!mSynth) {
        failure = "The built-in synthesizer could not be created.";
        return false;
    }
    for (const std::string& path : SoundfontCandidates()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        const int id = fluid_synth_sfload(mSynth, path.c_str(), 1);
        if (id != FLUID_FAILED) {
            mSoundfont = id;
            mSoundfontPath = path;
            return true;
        }
    }
    failure = "No General MIDI soundfont found; install timgm6mb-soundfont.";
    return false;
}

void BG_Synthesizer::Send(u32 shortMessage)
{
    if (!mSynth) {
        return;
    }
    // Counted after FluidSynth has it: a block that begins after the count
    // renders the message.
    struct Count {
        ~Count() { messages.fetch_add(1); }
        std::atomic<u64>& messages;
    } count{mMessages};
    const int status = shortMessage & 0xFF;
    const int channel = status & 0x0F;
    const int data1 = (shortMessage >> 8) & 0x7F;
    const int data2 = (shortMessage >> 16) & 0x7F;
    // FluidSynth's answers (a note-off for a silent key fails) mean nothing here.
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(mSynth, channel, data1); break;
    case 0x90:
        if (data2 == 0) {
            fluid_synth_noteoff(mSynth, channel, data1);
        } else {
            fluid_synth_noteon(mSynth, channel, data1, data2);
        }
        break;
    case 0xA0: fluid_synth_key_pressure(mSynth, channel, data1, data2); break;
    case 0xB0: fluid_synth_cc(mSynth, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(mSynth, channel, data1); break;
    case 0xD0: fluid_synth_channel_pressure(mSynth, channel, data1); break;
    case 0xE0: fluid_synth_pitch_bend(mSynth, channel, data1 | (data2 << 7)); break;
    default:
        if (status == 0xFF) {
            fluid_synth_system_reset(mSynth);
        }
        break;
    }
}

void BG_Synthesizer::AllSoundsOff()
{
    if (mSynth) {
        fluid_synth_all_sounds_off(mSynth, -1);
    }
}

void BG_Synthesizer::Render(i16* samples, u32 frames)
{
    if (!mSynth) {
        std::fill(samples, samples + 2 * static_cast<std::size_t>(frames), i16{0});
        return;
    }
    fluid_synth_write_s16(mSynth, static_cast<int>(frames), samples, 0, 2, samples, 1, 2);
}

void BG_Synthesizer::RenderBlock(float* left, float* right, u32 frames)
{
    const u64 messages = mMessages.load();
    if (!mSynth || mRestMark.load() == messages) {
        std::fill(left, left + frames, 0.0f);
        std::fill(right, right + frames, 0.0f);
        return;
    }
    fluid_synth_write_float(mSynth, static_cast<int>(frames), left, 0, 1, right, 0, 1);
    float peak = 0.0f;
    for (u32 i = 0; i < frames; ++i) {
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    }
    if (peak >= kSilentPeak || fluid_synth_get_active_voice_count(mSynth) > 0) {
        mSilentFrames = 0;
        return;
    }
    mSilentFrames += frames;
    if (mSilentFrames >= kRestAfterMs * kSampleRate / 1000.0) {
        mSilentFrames = 0;
        mRestMark.store(messages);
    }
}

// ------------------------------------------------------------------ device

BG_SynthMIDIOutput::BG_SynthMIDIOutput(std::vector<std::string> audioDrivers) : mAudioDrivers(std::move(audioDrivers))
{
    if (fluid_settings_t* settings = mSynthesizer.Settings()) {
        fluid_settings_setint(settings, "audio.period-size", kPeriodSize);
        fluid_settings_setint(settings, "audio.periods", kPeriods);
        fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "music");
        // The server is asked to keep no more than these buffers' worth in
        // its own (PipeWire and PulseAudio otherwise choose 20 ms or more).
        fluid_settings_setint(settings, "audio.pulseaudio.adjust-latency", 1);
    }
}

BG_SynthMIDIOutput::~BG_SynthMIDIOutput()
{
    if (mDriver) {
        Close();
    }
}

double BG_SynthMIDIOutput::BufferMilliseconds()
{
    return 1000.0 * kPeriodSize * kPeriods / BG_Synthesizer::kSampleRate;
}

u32 BG_SynthMIDIOutput::Fail(u32 code, const std::string& detail)
{
    mLastCode = code;
    mLastDetail = detail;
    return code;
}

u32 BG_SynthMIDIOutput::Capabilities(u32 device, BG_MIDIDeviceCaps& caps)
{
    if (device != 0) {
        return BG_MIDIResult::BadDeviceId;
    }
    caps.mName = kName;
    caps.mTechnology = BG_MIDITechnology::SoftwareSynth;
    return BG_MIDIResult::NoError;
}

u32 BG_SynthMIDIOutput::Open(u32 device)
{
    if (device != 0) {
        return Fail(BG_MIDIResult::BadDeviceId, "");
    }
    if (mDriver) {
        return Fail(BG_MIDIResult::Allocated, "");
    }
    std::string failure;
    if (!mSynthesizer.LoadSoundfont(failure)) {
        return Fail(BG_MIDIResult::Error, failure);
    }
    std::string tried;
    {
        const std::lock_guard<std::mutex> lock(mWaitLock);
        mClosing = false;
    }
    mBlocks.store(0);
    for (const std::string& name : mAudioDrivers) {
        tried += (tried.empty() ? "" : ", ") + name;
        if (fluid_settings_setstr(mSynthesizer.Settings(), "audio.driver", name.c_str()) != FLUID_OK) {
            continue;
        }
        // The resting path where the driver has it, else FluidSynth renders
        // every block itself.
        mDriver = new_fluid_audio_driver2(mSynthesizer.Settings(), &BG_SynthMIDIOutput::RenderForDriver, this);
        mRests = mDriver != nullptr;
        if (!mDriver) {
            mDriver = new_fluid_audio_driver(mSynthesizer.Settings(), mSynthesizer.Synth());
        }
        if (mDriver) {
            mDriverName = name;
            return BG_MIDIResult::NoError;
        }
    }
    return Fail(BG_MIDIResult::NoDriver, "The built-in synthesizer found no working sound output (tried " + tried + ").");
}

u32 BG_SynthMIDIOutput::Send(u32 shortMessage)
{
    if (!mDriver) {
        return BG_MIDIResult::InvalidHandle;
    }
    mSynthesizer.Send(shortMessage);
    WakeDriver();
    return BG_MIDIResult::NoError;
}

void BG_SynthMIDIOutput::WakeDriver()
{
    if (mWaiting.load()) {
        // Under the lock, so the wake cannot fall between the thread's test
        // and its wait.
        const std::lock_guard<std::mutex> lock(mWaitLock);
        mWake.notify_one();
    }
}

int BG_SynthMIDIOutput::RenderForDriver(void* data, int frames, int /*nfx*/, float* /*fx*/[], int nout, float* out[])
{
    auto& self = *static_cast<BG_SynthMIDIOutput*>(data);
    if (nout < 2 || frames <= 0) {
        return FLUID_OK;
    }
    BG_Synthesizer& synth = self.mSynthesizer;
    if (synth.Resting()) {
        std::unique_lock<std::mutex> lock(self.mWaitLock);
        self.mWaiting.store(true);
        self.mWake.wait(lock, [&] { return self.mClosing || !synth.Resting(); });
        self.mWaiting.store(false);
    }
    synth.RenderBlock(out[0], out[1], static_cast<u32>(frames));
    self.mBlocks.fetch_add(1);
    return FLUID_OK;
}

u32 BG_SynthMIDIOutput::Close()
{
    if (!mDriver) {
        return BG_MIDIResult::InvalidHandle;
    }
    mSynthesizer.AllSoundsOff();
    {
        // A waiting driver thread must return before the driver can stop.
        const std::lock_guard<std::mutex> lock(mWaitLock);
        mClosing = true;
        mWake.notify_one();
    }
    delete_fluid_audio_driver(mDriver);
    mDriver = nullptr;
    mRests = false;
    mDriverName.clear();
    return BG_MIDIResult::NoError;
}

u32 BG_SynthMIDIOutput::ErrorText(u32 code, std::string& text)
{
    const u32 answer = BG_MIDIResultText(code, text);
    if (answer == BG_MIDIResult::NoError && code == mLastCode && !mLastDetail.empty()) {
        text = mLastDetail;
    }
    return answer;
}
