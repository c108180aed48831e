#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "base/Error.h"
#include "midi/SongRenderer.h"
#include "score/StaffObjectArray.h"
#include "common/TempFolder.h"

namespace {

constexpr u32 kMsPerUnit = 10;  // a quarter (16 units) is 160 ms

void AddChord(BG_StaffObjectArray& score, u32 location, u32 duration, u32 pitch, u32 tie = 0, u32 tieEnd = 0)
{
    auto* chord = new BG_MusicNoteAccord;
    chord->AddNote(pitch, 0, tie, 0, tieEnd);
    chord->SetDuration(duration);
    chord->SetLocation(location);
    score.Append(chord);
}

struct Wav {
    u32 mChannels = 0, mRate = 0, mBits = 0;
    std::vector<i16> mSamples;
};

u32 U32At(const std::string& bytes, std::size_t at)
{
    return u32(u8(bytes[at])) | u32(u8(bytes[at + 1])) << 8 | u32(u8(bytes[at + 2])) << 16 | u32(u8(bytes[at + 3])) << 24;
}

Wav ReadWav(const std::string& path)
{
    const std::string bytes = TempFolder::Read(path);
    Wav wav;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0 || U32At(bytes, 4) != bytes.size() - 8 ||
        U32At(bytes, 40) != bytes.size() - 44) {
        ADD_FAILURE() << "not a well-formed WAV file: " << path;
        return wav;
    }
    wav.mChannels = U32At(bytes, 22) & 0xFFFF;
    wav.mRate = U32At(bytes, 24);
    wav.mBits = U32At(bytes, 34) & 0xFFFF;
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        wav.mSamples.push_back(static_cast<i16>(u8(bytes[at]) | u8(bytes[at + 1]) << 8));
    }
    return wav;
}

double Rms(const Wav& wav, u32 fromMs, u32 toMs)
{
    const std::size_t from = std::size_t(fromMs) * wav.mRate / 1000 * 2;
    const std::size_t to = std::min(wav.mSamples.size(), std::size_t(toMs) * wav.mRate / 1000 * 2);
    double sum = 0;
    for (std::size_t k = from; k < to; ++k) {
        sum += double(wav.mSamples[k]) * wav.mSamples[k];
    }
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

class SongRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mScore.SetBitDuration(16);
        mScore.SetTimeCompression(kMsPerUnit);
    }
    BG_StaffObjectArray mScore;
    TempFolder mFolder;
};

TEST_F(SongRendererTest, TiesJoinIntoOneSoundingNote)
{
    AddChord(mScore, 0, 16, 60);
    AddChord(mScore, 16, 16, 64, 1);     // tied on ...
    AddChord(mScore, 32, 16, 64, 0, 1);  // ... into here
    AddChord(mScore, 48, 32, 67);
    mScore.Rebuild();
    EXPECT_EQ(BG_SoundingNotes(mScore), (std::vector<BG_SoundingNote>{
                                            {0, 159, 60}, {160, 479, 64}, {480, 799, 67}}));
}

TEST_F(SongRendererTest, RendersSoundWhereNotesAreAndFadesOut)
{
    AddChord(mScore, 0, 32, 60);    // 0 to 320 ms
    AddChord(mScore, 96, 32, 72);   // 960 to 1280 ms, after a pause
    mScore.Rebuild();
    const std::string path = mFolder.Path("song.wav");
    const BG_RenderResult result = BG_RenderSongToWav(mScore, path);
    const Wav wav = ReadWav(path);
    EXPECT_EQ(wav.mChannels, 2u);
    EXPECT_EQ(wav.mBits, 16u);
    EXPECT_EQ(wav.mRate, 48000u);
    EXPECT_EQ(wav.mSamples.size(), 2 * std::size_t(result.mFrames));
    EXPECT_GT(Rms(wav, 20, 300), 300.0);
    EXPECT_LT(Rms(wav, 900, 955), Rms(wav, 20, 300) / 10);  // the pause has faded
    EXPECT_GT(Rms(wav, 980, 1260), 300.0);
    const u32 lengthMs = result.mFrames * 1000 / result.mSampleRate;
    EXPECT_GT(lengthMs, 1280u);
    EXPECT_LT(lengthMs, 1280u + 4100u);
    EXPECT_LT(Rms(wav, lengthMs - 10, lengthMs), 5.0);  // ends in silence
}

TEST_F(SongRendererTest, NothingToPlayOrNowhereToWriteLeavesNoFile)
{
    mScore.Rebuild();
    EXPECT_THROW(BG_RenderSongToWav(mScore, mFolder.Path("empty.wav")), BG_Error);
    AddChord(mScore, 0, 16, 60);
    mScore.Rebuild();
    EXPECT_THROW(BG_RenderSongToWav(mScore, mFolder.Path("no/such/folder/x.wav")), BG_Error);
    EXPECT_TRUE(mFolder.Entries().empty());
}

TEST(SongToolRender, RendersTheBuiltInSong)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    ASSERT_NE(stage, nullptr);
    TempFolder folder;
    const std::string tool = std::string(stage) + "/clavorune-song";
    const std::string out = folder.Path("demo.wav");
    const std::string command =
        "'" + tool + "' render '" + std::string(stage) + "/Data/French Song Demo.kvs' '" + out + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Wav wav = ReadWav(out);
    EXPECT_GT(wav.mSamples.size(), 2u * 48000u);
    EXPECT_GT(Rms(wav, 0, 10000), 100.0);
    // A song that cannot be read: an error and no file.
    const std::string bad = "'" + tool + "' render '" + folder.Path("missing.kvs") + "' '" + folder.Path("x.wav") +
                            "' 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"demo.wav"}));
}

}  // namespace
