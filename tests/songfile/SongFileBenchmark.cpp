// A dense song at the score's limit (256 measures, a three-note chord in
// each hand on every sixteenth): reading it as the game does (Read,
// Rebuild, ArrangeObjects) and exporting it as a MIDI file.
#include <benchmark/benchmark.h>

#include "midi/MIDIEventList.h"
#include "midi/MIDIFile.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "common/TempFolder.h"

namespace {

void BuildDenseSong(BG_StaffObjectArray& score)
{
    score.Clear();
    score.mTitle = "Dense";
    score.mAuthor = "Benchmark";
    score.SetBitDuration(16);
    score.SetTaktBitNumber(4);
    score.SetBitsPerMinute(120);
    // 255 full measures and a 256th of 15 sixteenths: the most the score takes.
    const u32 sixteenths = 255 * 16 + 15;
    for (u32 i = 0; i < sixteenths; ++i) {
        for (u32 left = 0; left < 2; ++left) {
            auto* chord = new BG_MusicNoteAccord;
            u32 root = left ? 48 : 72;
            chord->AddNote(root + (i % 5), 0);
            chord->AddNote(root + 7 + (i % 3), 0);
            chord->AddNote(root + 12 + (i % 4), 0);
            chord->SetLeft(left);
            chord->SetUp(!left);
            chord->ArrangeSeconds();
            chord->SetDuration(4);
            chord->SetLinkTypes(4, 4);
            chord->SetLocation(i * 4);
            score.Append(chord);
        }
    }
}

struct DenseSongFile {
    TempFolder folder;
    std::string path = folder.Path("dense.kvs");
    DenseSongFile()
    {
        BG_StaffObjectArray score;
        BuildDenseSong(score);
        BG_BinStaffObjectFile file;
        file.Write(path, score);
    }
};

const DenseSongFile& Song()
{
    static DenseSongFile song;
    return song;
}

void ReadRebuildArrange(benchmark::State& state)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    for (auto _ : state) {
        score.Clear();
        file.Read(Song().path, score);
        score.Rebuild();
        score.ArrangeObjects();
    }
    state.counters["objects"] = static_cast<double>(score.Count());
    state.counters["measures"] = score.mTactCount;
}
BENCHMARK(ReadRebuildArrange)->Unit(benchmark::kMillisecond);

void ExportMIDI(benchmark::State& state)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    file.Read(Song().path, score);
    score.Rebuild();
    score.ArrangeObjects();
    std::string out = Song().folder.Path("dense.mid");
    BG_MIDIFile midi;
    for (auto _ : state) midi.WriteScore(out, score);
}
BENCHMARK(ExportMIDI)->Unit(benchmark::kMillisecond);

// The parts of the two above, to tell whose cost is whose.
void ReadOnly(benchmark::State& state)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    for (auto _ : state) {
        score.Clear();
        file.Read(Song().path, score);
    }
}
BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond);
void ReadRebuild(benchmark::State& state)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    for (auto _ : state) {
        score.Clear();
        file.Read(Song().path, score);
        score.Rebuild();
    }
}
BENCHMARK(ReadRebuild)->Unit(benchmark::kMillisecond);
void EventsOnly(benchmark::State& state)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    file.Read(Song().path, score);
    score.Rebuild();
    score.ArrangeObjects();
    for (auto _ : state) {
        BG_MIDIEventList events;
        events.ReadScore(score);
    }
}
BENCHMARK(EventsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
