// Importing a 10,000-note MIDI file of two tracks (250 measures): a right
// hand of sixteenths with a second note on each beat, a left hand of
// eighth triplets with two-note chords on each beat, all played with a
// little jitter. The whole import (reading, hands, grid, note values,
// rests, Rebuild and ArrangeObjects) should take under 50 ms.
#include <benchmark/benchmark.h>

#include "midi/MIDIBytes.h"
#include "midi/MIDIFileReader.h"
#include "midi/MIDIImport.h"
#include "score/StaffObjectArray.h"

namespace {

constexpr u32 kQuarter = 480;
constexpr u32 kMeasures = 250;

std::string BuildFile()
{
    TrackBytes right, left;
    right.Name("Right");
    left.Name("Left");
    u32 notes = 0;
    auto jitter = [&](u32 i) { return (i * 7919u) % 21u; };  // 0 to 20 ticks late
    for (u32 beat = 0; beat < kMeasures * 4; ++beat) {
        const u64 at = u64(beat) * kQuarter;
        for (u32 s = 0; s < 4; ++s, ++notes) {
            const u64 on = at + s * kQuarter / 4 + jitter(notes);
            right.Note(on, on + kQuarter / 4 - 20, 72 + int((beat + s) % 12));
        }
        right.Note(at + jitter(notes), at + kQuarter - 30, 64 + int(beat % 5));
        ++notes;
        for (u32 t = 0; t < 3; ++t, ++notes) {
            const u64 on = at + t * kQuarter / 3 + jitter(notes);
            left.Note(on, on + kQuarter / 3 - 15, 48 + int((beat + t) % 7));
        }
        left.Note(at + jitter(notes), at + kQuarter - 25, 36 + int(beat % 4));
        left.Note(at + jitter(notes), at + kQuarter - 25, 41);
        notes += 2;
    }
    TrackBytes conductor;
    conductor.Name("Benchmark").Tempo(0, 500000).TimeSignature(0, 4, 2);
    return MIDIFileOf(kQuarter, {conductor.Chunk(), right.Chunk(), left.Chunk()});
}

void ReadMIDIFile(benchmark::State& state)
{
    const std::string bytes = BuildFile();
    for (auto _ : state) benchmark::DoNotOptimize(BG_MIDIFileReader::ReadBytes(bytes));
}
BENCHMARK(ReadMIDIFile)->Unit(benchmark::kMillisecond);

void ImportMIDIFile(benchmark::State& state)
{
    const std::string bytes = BuildFile();
    u32 kept = 0;
    for (auto _ : state) {
        BG_StaffObjectArray score;
        BG_MIDIImportReport report =
            BG_MIDIImport::Import(BG_MIDIFileReader::ReadBytes(bytes), BG_MIDIImportOptions(), score);
        kept = report.mNotesKept;
    }
    state.counters["notes"] = kept;
}
BENCHMARK(ImportMIDIFile)->Unit(benchmark::kMillisecond);

}  // namespace
