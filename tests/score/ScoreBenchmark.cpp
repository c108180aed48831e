// The score at the largest song it accepts: 256 measures with chords in both
// hands on every sixteenth. Preparing it (Rebuild + ArrangeObjects), and one
// frame of play, whose cost must not grow with the song's length and which
// must not allocate.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "score/StaffObjectArray.h"

namespace {

std::atomic<u64> gAllocations{0};

constexpr u32 kFrameMs = 16;
constexpr u32 kSixteenth = 4;
constexpr u32 kMeasure = 64;

std::unique_ptr<BG_MusicNoteAccord> DenseChord(u32 location, u32 left)
{
    const u32 step = (location / kSixteenth) % 7;
    auto chord = std::make_unique<BG_MusicNoteAccord>();
    chord->SetLeft(left);
    if (left) {
        chord->AddNote(43 + step, 0);
        chord->AddNote(48 + step, 0);
    } else {
        chord->AddNote(72 + step, 0);
        chord->AddNote(76 + step, 0);
        chord->AddNote(79 + step, 0);
    }
    chord->SetUp(left ? 0 : 1);
    chord->SetDuration(kSixteenth);
    chord->SetLocation(location);
    return chord;
}

// measures full measures, the last one sixteenth short (256 full measures
// would exceed the measure limit). The chords of both hands alternate, or,
// hand by hand, the whole right hand comes first, as a song written one
// hand after the other is stored.
void FillDenseSong(BG_StaffObjectArray& score, u32 measures, bool handByHand = false)
{
    score.Clear();
    score.SetTaktBitNumber(4);
    score.SetBitDuration(16);
    score.SetBitsPerMinute(120);
    const u32 end = measures * kMeasure - kSixteenth;
    if (handByHand) {
        for (const u32 left : {0u, 1u}) {
            for (u32 location = 0; location < end; location += kSixteenth) {
                score.Append(DenseChord(location, left).release());
            }
        }
        return;
    }
    for (u32 location = 0; location < end; location += kSixteenth) {
        score.Append(DenseChord(location, 0).release());
        score.Append(DenseChord(location, 1).release());
    }
}

void Prepare(BG_StaffObjectArray& score)
{
    score.Rebuild();
    score.ArrangeObjects();
}

void BM_RebuildAndArrange(benchmark::State& state)
{
    BG_StaffObjectArray score;
    FillDenseSong(score, static_cast<u32>(state.range(0)));
    for (auto _ : state) {
        Prepare(score);
        benchmark::DoNotOptimize(score.mTactCount);
    }
    state.counters["objects"] = static_cast<double>(score.Count());
}

void BM_RebuildAndArrangeHandByHand(benchmark::State& state)
{
    BG_StaffObjectArray score;
    FillDenseSong(score, static_cast<u32>(state.range(0)), true);
    for (auto _ : state) {
        Prepare(score);
        benchmark::DoNotOptimize(score.mTactCount);
    }
}

// One frame of play: the game marks the due notes done (a learner who
// plays everything), then the score runs for the frame's milliseconds.
// Play runs from the second measure to three measures before the end, where
// the score has as many objects ahead (six seconds) and just passed as
// anywhere in the song, so that songs of any length compare at the same
// density.
void BM_PlayFrame(benchmark::State& state)
{
    const u32 measures = static_cast<u32>(state.range(0));
    BG_StaffObjectArray score;
    FillDenseSong(score, measures);
    Prepare(score);
    score.SetHandMode(3);
    score.SetStartLocation(kMeasure);
    score.SetEndLocation((measures - 3) * kMeasure);
    score.Start();
    u64 frames = 0;
    u64 allocations = 0;
    for (auto _ : state) {
        if (score.IsFinished()) {
            state.PauseTiming();
            score.Start();
            state.ResumeTiming();
        }
        const u64 before = gAllocations.load(std::memory_order_relaxed);
        for (BG_StaffObject* object : score.mStateLists[kStateDue]) {
            if (object->IsNote()) {
                static_cast<BG_StaffNote*>(object)->mDone = 1;
            }
        }
        benchmark::DoNotOptimize(score.RunInterval(kFrameMs));
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_RebuildAndArrange)->Arg(8)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildAndArrangeHandByHand)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrame)->Arg(8)->Arg(256)->Unit(benchmark::kNanosecond);

// Counts every allocation; the replaced operators pair malloc with free,
// which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
