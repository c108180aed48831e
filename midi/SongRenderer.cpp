#include "midi/SongRenderer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/Error.h"
#include "midi/MusicBox.h"
#include "platform/Synthesizer.h"
#include "score/MusicNoteAccord.h"
#include "score/StaffObjectArray.h"

namespace {

// The velocity with which the game plays the notes it plays itself.
constexpr u32 kListenVelocity = 79;
constexpr u32 kBlockFrames = 480;
// After the last note-off: until the release has faded, at most this long.
constexpr u32 kMaxTailMs = 4000;
constexpr double kSilentRms = 4.0;

struct Event {
    u64 mFrame;
    bool mOn;
    u32 mPitch;
};

void PutU16(std::string& out, u32 value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(std::string& out, u32 value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

std::string WavHeader(u32 frames, u32 sampleRate)
{
    const u32 dataBytes = frames * 4;
    std::string header = "RIFF";
    PutU32(header, 36 + dataBytes);
    header += "WAVEfmt ";
    PutU32(header, 16);
    PutU16(header, 1);  // PCM
    PutU16(header, 2);  // stereo
    PutU32(header, sampleRate);
    PutU32(header, sampleRate * 4);
    PutU16(header, 4);
    PutU16(header, 16);
    header += "data";
    PutU32(header, dataBytes);
    return header;
}

double Rms(const std::vector<i16>& samples)
{
    double sum = 0;
    for (i16 s : samples) {
        sum += double(s) * s;
    }
    return std::sqrt(sum / samples.size());
}

// Writes beside the target and renames at the end, so that a failure never
// leaves half a file under the name asked for.
class WavFile {
public:
    explicit WavFile(const std::string& fileName)
        : mFileName(fileName), mTempName(fileName + ".part-" + std::to_string(getpid()))
    {
        mStream.open(mTempName, std::ios::binary | std::ios::trunc);
        if (!mStream) {
            throw BG_Error("BG_RenderSongToWav: cannot write " + fileName);
        }
        mStream << WavHeader(0, 0);
    }
    ~WavFile()
    {
        if (!mDone) {
            mStream.close();
            std::error_code ignored;
            std::filesystem::remove(mTempName, ignored);
        }
    }

    void Write(const std::vector<i16>& samples)
    {
        std::string bytes;
        bytes.reserve(samples.size() * 2);
        for (i16 s : samples) {
            PutU16(bytes, static_cast<u16>(s));
        }
        mStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        mFrames += samples.size() / 2;
        // The RIFF sizes are 32-bit.
        if (mFrames > (0xFFFFFFFFull - 36) / 4) {
            throw BG_Error("BG_RenderSongToWav: the song is too long for a WAV file");
        }
    }

    void Finish(u32 sampleRate)
    {
        mStream.seekp(0);
        mStream << WavHeader(static_cast<u32>(mFrames), sampleRate);
        mStream.close();
        if (!mStream) {
            throw BG_Error("BG_RenderSongToWav: cannot write " + mFileName);
        }
        std::error_code error;
        std::filesystem::rename(mTempName, mFileName, error);
        if (error) {
            throw BG_Error("BG_RenderSongToWav: cannot write " + mFileName + ": " + error.message());
        }
        mDone = true;
    }

    u64 Frames() const { return mFrames; }

private:
    std::string mFileName;
    std::string mTempName;
    std::ofstream mStream;
    u64 mFrames = 0;
    bool mDone = false;
};

}  // namespace

std::vector<BG_SoundingNote> BG_SoundingNotes(const BG_StaffObjectArray& score)
{
    std::vector<const BG_MusicNote*> notes;
    for (const BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(score)) {
        if (object && object->mType == kAccordType) {
            for (const BG_MusicNote* note : static_cast<const BG_MusicNoteAccord*>(object)->Notes()) {
                notes.push_back(note);
            }
        }
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const BG_MusicNote* a, const BG_MusicNote* b) { return a->mTime < b->mTime; });

    // As the game's music box: a tied note goes on sounding into the next
    // note of its pitch, which then does not strike again.
    std::vector<BG_SoundingNote> sounding;
    std::vector<int> openTie(128, -1);
    for (const BG_MusicNote* note : notes) {
        const u32 pitch = note->mNote & 127;
        const u32 length = note->mLife > 1 ? note->mLife - 1 : note->mLife;
        const u32 end = static_cast<u32>(std::min<u64>(u64(note->mTime) + length, 0xFFFFFFFFu));
        int index = openTie[pitch];
        if (index >= 0 && note->mTieEnd) {
            sounding[index].mEnd = std::max(sounding[index].mEnd, end);
        } else {
            index = static_cast<int>(sounding.size());
            sounding.push_back(BG_SoundingNote{note->mTime, end, pitch});
        }
        openTie[pitch] = note->mTie ? index : -1;
    }
    std::stable_sort(sounding.begin(), sounding.end(), [](const BG_SoundingNote& a, const BG_SoundingNote& b) {
        return a.mStart != b.mStart ? a.mStart < b.mStart : a.mPitch < b.mPitch;
    });
    return sounding;
}

BG_RenderResult BG_RenderSongToWav(const BG_StaffObjectArray& score, const std::string& fileName)
{
    return BG_RenderNotesToWav(BG_SoundingNotes(score), fileName);
}

BG_RenderResult BG_RenderNotesToWav(const std::vector<BG_SoundingNote>& notes, const std::string& fileName)
{
    if (notes.empty()) {
        throw BG_Error("BG_RenderSongToWav: the song has no notes to play");
    }
    BG_Synthesizer synth;
    std::string failure;
    if (!synth.LoadSoundfont(failure)) {
        throw BG_Error("BG_RenderSongToWav: " + failure);
    }
    const u32 rate = static_cast<u32>(BG_Synthesizer::kSampleRate);
    const u32 first = notes.front().mStart;
    std::vector<Event> events;
    for (const BG_SoundingNote& note : notes) {
        events.push_back(Event{u64(note.mStart - first) * rate / 1000, true, note.mPitch});
        events.push_back(Event{u64(note.mEnd - first) * rate / 1000, false, note.mPitch});
    }
    // At one moment the ends come before the starts, so a repeated note is
    // struck again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.mFrame != b.mFrame ? a.mFrame < b.mFrame : (!a.mOn && b.mOn);
    });

    const BG_MusicBox box;
    const u32 channel = box.mChannel;
    synth.Send(BG_PackShortMessage(0xC0 | channel, box.mProgram, 0));

    WavFile file(fileName);
    std::vector<i16> block;
    auto renderUntil = [&](u64 frame) {
        while (file.Frames() < frame) {
            const u32 frames = static_cast<u32>(std::min<u64>(kBlockFrames, frame - file.Frames()));
            block.resize(2 * std::size_t(frames));
            synth.Render(block.data(), frames);
            file.Write(block);
        }
    };
    // As the music box: a note that sounds is not struck again, and its
    // first note-off ends it.
    bool sounding[128] = {};
    for (const Event& event : events) {
        renderUntil(event.mFrame);
        if (event.mOn && !sounding[event.mPitch]) {
            synth.Send(BG_PackShortMessage(0x90 | channel, event.mPitch, kListenVelocity));
            sounding[event.mPitch] = true;
        } else if (!event.mOn && sounding[event.mPitch]) {
            synth.Send(BG_PackShortMessage(0x80 | channel, event.mPitch, 64));
            sounding[event.mPitch] = false;
        }
    }
    const u64 tailEnd = file.Frames() + u64(kMaxTailMs) * rate / 1000;
    while (file.Frames() < tailEnd) {
        block.resize(2 * kBlockFrames);
        synth.Render(block.data(), kBlockFrames);
        file.Write(block);
        if (Rms(block) < kSilentRms) {
            break;
        }
    }
    file.Finish(rate);
    return BG_RenderResult{static_cast<u32>(file.Frames()), rate};
}
