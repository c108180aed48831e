// One frame of the piano game. BM_UpdateFrame: Update alone (judging, score,
// animations) for a dense song of 8 and of 256 measures; BM_GameFrame: the
// whole frame, Update and Draw, at 1280x720 in levels 5, 1 and 6, for the
// built-in song and the dense songs, with the GL calls and heap allocations
// per frame, drawn whole (keeps:0) or through the kept frame (keeps:1);
// BM_WaitingFrame: the frames while the score waits at a note, in every
// level, both ways; BM_JudgeTenDueNotes: the judging alone with 10 notes
// due and held. Runs in the stage folder on an offscreen context with fake MIDI
// devices:
//   CLAVORUNE_STAGE_DIR=build/stage EGL_PLATFORM=surfaceless build/bench/bench_game_frame
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/Error.h"
#include "game/FakeGameHost.h"
#include "platform/Registry.h"
#include "game/ZuveDiradGame.h"
#include "midi/FakeMIDISystem.h"
#include "platform/OffscreenGL.h"
#include "common/TempFolder.h"
#include "common/AllocationCounter.h"
#include "common/GLCallCounter.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"

namespace {

constexpr u32 kFrameMs = 16;
constexpr u32 kSixteenth = 4;
constexpr u32 kMeasure = 64;

// Chords in both hands on every sixteenth, the last measure a sixteenth
// short; chordNotes notes in each hand.
std::string DenseSong(const std::filesystem::path& folder, u32 measures, u32 chordNotes)
{
    BG_StaffObjectArray score;
    score.SetTaktBitNumber(4);
    score.SetBitDuration(16);
    score.SetBitsPerMinute(120);
    score.mTitle = "Dense";
    const u32 end = measures * kMeasure - kSixteenth;
    for (u32 location = 0; location < end; location += kSixteenth) {
        const u32 step = (location / kSixteenth) % 7;
        for (u32 left : {0u, 1u}) {
            auto chord = std::make_unique<BG_MusicNoteAccord>();
            chord->SetLeft(left);
            for (u32 n = 0; n < chordNotes; ++n) {
                chord->AddNote((left ? 36 : 67) + step + 3 * n, 0);
            }
            chord->SetUp(left ? 0 : 1);
            chord->SetDuration(kSixteenth);
            chord->SetLocation(location);
            score.Append(chord.release());
        }
    }
    const std::string path = (folder / ("dense" + std::to_string(measures) + ".kvs")).string();
    BG_BinStaffObjectFile file;
    file.Write(path, score);
    return path;
}

// The game as the program starts it, on an offscreen context in the stage.
struct GameRig {
    GameRig()
    {
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        std::filesystem::current_path(stage != nullptr ? stage : "build/stage");
        mContext.MakeCurrent();
        mMIDI.mOutput.mDevices = {{"Synth", BG_MIDITechnology::SoftwareSynth}};
        mHost.mWidth = 1280;
        mHost.mHeight = 720;
        // The shipped first values, no user values.
        mRegistry = std::make_unique<BG_Registry>("Clavorune", mFolder.Path(), "settings.conf");
        mHost.mSettings = mRegistry.get();
        mRegistry->OpenForReading();
        mGame = std::make_unique<BG_ZuveDiradGame>(mHost);
        // Songs played through are recorded beside the rig, not for the user.
        mGame->mLesson.SetResultsLog(BG_ResultsLog(mFolder.Path() / "results.tsv"));
        mGame->mLesson.SetMeasureLog(BG_MeasureLog(mFolder.Path() / "measures.tsv"));
        mGame->Initialize();
        mRegistry->Close();
        mGame->SetActive(1);
    }
    ~GameRig()
    {
        BG_DeleteGame(mGame.release());
    }

    BG_OffscreenGL mContext{1280, 720};
    FakeMIDISystem mMIDI;
    TempFolder mFolder;
    BG_FakeGameHost mHost;
    std::unique_ptr<BG_Registry> mRegistry;
    std::unique_ptr<BG_ZuveDiradGame> mGame;
};

GameRig& Rig()
{
    try {
        static GameRig rig;
        return rig;
    } catch (const BG_Error& error) {
        std::fprintf(stderr, "bench_game_frame: %s\n", error.c_str());
        std::exit(1);
    }
}

// CPU seconds of the whole process, every thread (the GL driver's
// rasterising threads as well as this one).
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// The game plays the song itself (listen mode): every frame judges the due
// notes, plays and stops the automatic ones and runs the score, from the
// second measure to three measures before the end, so that songs of any
// length are compared at the same density.
void BM_UpdateFrame(benchmark::State& state)
{
    const u32 measures = static_cast<u32>(state.range(0));
    BG_ZuveDiradGame& game = *Rig().mGame;
    if (game.OpenSong(DenseSong(Rig().mFolder.Path(), measures, 3)) != 1) {
        state.SkipWithError("the song did not open");
        return;
    }
    BG_StaffObjectArray& score = game.mStaffObjectArray;
    score.SetHandMode(0);
    score.SetStartLocation(kMeasure);
    score.SetEndLocation((measures - 3) * kMeasure);
    game.ResetPlay();
    score.Start();
    u64 frames = 0;
    u64 allocations = 0;
    u64 restarts = 0;
    for (auto _ : state) {
        if (score.mFinished != 0) {
            ++restarts;
            state.PauseTiming();
            // The fake output records every message; emptied, it keeps its
            // room, so its own growth is not counted as the game's.
            Rig().mMIDI.mOutput.ClearSent();
            game.ResetPlay();
            score.Start();
            state.ResumeTiming();
        }
        const u64 before = BG_AllocationCount();
        benchmark::DoNotOptimize(game.Update(kFrameMs));
        allocations += BG_AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["frames_per_play"] = static_cast<double>(frames) / static_cast<double>(restarts + 1);
}

// One frame drawn as the game draws it: through the kept frame, which
// draws only where the frame changed when keeps is set (the program on
// software GL under X), else whole.
void DrawFrame(BG_ZuveDiradGame& game, bool keeps)
{
    game.mKeptFrame.Draw(1280, 720, keeps, [&] {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        game.Draw();
        game.DrawHelp();
    });
}

// The game plays the song itself (listen mode) in a level while every frame
// is drawn; GL calls and allocations are counted for Update and Draw. Song
// 0 is the built-in song, else a dense song of that many measures, played
// from the second measure to three before its end.
void BM_GameFrame(benchmark::State& state)
{
    const u32 level = static_cast<u32>(state.range(0));
    const u32 measures = static_cast<u32>(state.range(1));
    const bool keeps = state.range(2) != 0;
    BG_ZuveDiradGame& game = *Rig().mGame;
    const std::string song =
        measures == 0 ? game.mDefaultSongPath : DenseSong(Rig().mFolder.Path(), measures, 3);
    if (game.OpenSong(song) != 1) {
        state.SkipWithError("the song did not open");
        return;
    }
    game.SetLevel(level - 1);
    BG_StaffObjectArray& score = game.mStaffObjectArray;
    score.SetHandMode(0);
    if (measures != 0) {
        score.SetStartLocation(kMeasure);
        score.SetEndLocation((measures - 3) * kMeasure);
    }
    game.ResetPlay();
    score.Start();
    // The GL driver builds its pipelines for new drawing states on the first
    // frames (llvmpipe allocates while it compiles them): warm it up.
    game.mKeptFrame.Invalidate();
    for (u32 warmUp = 0; warmUp < 120; ++warmUp) {
        game.Update(kFrameMs);
        DrawFrame(game, keeps);
    }
    glFinish();
    const double cpuBefore = ProcessCpuSeconds();
    u64 frames = 0;
    u64 allocations = 0;
    u64 calls = 0;
    u64 drawAllocations = 0;
    for (auto _ : state) {
        if (score.mFinished != 0) {
            state.PauseTiming();
            game.ResetPlay();
            score.Start();
            state.ResumeTiming();
        }
        const u64 allocationsBefore = BG_AllocationCount();
        const u64 callsBefore = BG_GLCallCount();
        game.Update(kFrameMs);
        const u64 drawAllocationsBefore = BG_AllocationCount();
        DrawFrame(game, keeps);
        calls += BG_GLCallCount() - callsBefore;
        drawAllocations += BG_AllocationCount() - drawAllocationsBefore;
        allocations += BG_AllocationCount() - allocationsBefore;
        // What the buffer swap waits for.
        glFinish();
        ++frames;
    }
    state.counters["gl_calls_per_frame"] = static_cast<double>(calls) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocations) / static_cast<double>(frames);
    // What a frame costs the machine, not only this thread: the CPU time a
    // paced game spends per frame shown.
    state.counters["cpu_ms_per_frame"] = 1000.0 * (ProcessCpuSeconds() - cpuBefore) / static_cast<double>(frames);
}

// The learner's turn (both hands) at the first note of the built-in song
// in a level: the score stands waiting, only the glow at the note pulses
// and the watch counts. keeps: 0 every frame whole, 1 drawn where it
// changed; counters: the share of frames drawn whole and the pixels drawn
// a frame.
void BM_WaitingFrame(benchmark::State& state)
{
    const u32 level = static_cast<u32>(state.range(0));
    const bool keeps = state.range(1) != 0;
    BG_ZuveDiradGame& game = *Rig().mGame;
    if (game.OpenSong(game.mDefaultSongPath) != 1) {
        state.SkipWithError("the song did not open");
        return;
    }
    game.SetLevel(level - 1);
    game.mStaffObjectArray.SetHandMode(3);
    game.ResetPlay();
    game.mStaffObjectArray.Start();
    game.mKeptFrame.Invalidate();
    for (u32 warmUp = 0; warmUp < 300; ++warmUp) {
        game.Update(kFrameMs);
        DrawFrame(game, keeps);
    }
    glFinish();
    const double cpuBefore = ProcessCpuSeconds();
    u64 frames = 0;
    u64 whole = 0;
    u64 pixels = 0;
    for (auto _ : state) {
        game.Update(kFrameMs);
        DrawFrame(game, keeps);
        glFinish();
        whole += game.mKeptFrame.LastKind() == BG_KeptFrame::Kind::Whole ? 1 : 0;
        pixels += game.mKeptFrame.LastPixels();
        ++frames;
    }
    state.counters["cpu_ms_per_frame"] = 1000.0 * (ProcessCpuSeconds() - cpuBefore) / static_cast<double>(frames);
    state.counters["whole_frames"] = static_cast<double>(whole) / static_cast<double>(frames);
    state.counters["pixels_per_frame"] = static_cast<double>(pixels) / static_cast<double>(frames);
}

// Ten notes due (five in each hand), all held by the learner.
void BM_JudgeTenDueNotes(benchmark::State& state)
{
    BG_ZuveDiradGame& game = *Rig().mGame;
    game.OpenSong(DenseSong(Rig().mFolder.Path(), 8, 5));
    game.mStaffObjectArray.SetHandMode(3);
    game.ResetPlay();
    game.mStaffObjectArray.Start();
    game.Update(kFrameMs);
    u32 due = 0;
    for (const BG_StaffObject* object : game.DueList()) {
        if (object->IsNote()) {
            game.NoteOn(static_cast<const BG_MusicNote*>(object)->mNote, 100);
            ++due;
        }
    }
    u64 frames = 0;
    u64 allocations = 0;
    for (auto _ : state) {
        const u64 before = BG_AllocationCount();
        benchmark::DoNotOptimize(game.JudgeKeys());
        allocations += BG_AllocationCount() - before;
        ++frames;
    }
    state.counters["due_notes"] = due;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_UpdateFrame)->Arg(8)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame)
    ->ArgNames({"level", "measures", "keeps"})
    ->ArgsProduct({{5, 1, 6}, {0, 8, 256}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaitingFrame)
    ->ArgNames({"level", "keeps"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JudgeTenDueNotes)->Unit(benchmark::kMicrosecond);
