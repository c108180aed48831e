// One frame of the piano game's Update (judging, score, animations; no
// drawing) for a dense song of 8 and of 256 measures, with the heap
// allocations per frame, and the judging alone with 10 notes due and held.
// Runs in the stage folder on an offscreen context with fake MIDI devices:
//   CLAVORUNE_STAGE_DIR=build/stage EGL_PLATFORM=surfaceless build/bench/bench_pianogame
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Error.h"
#include "app/GLWindow.h"
#include "app/Registry.h"
#include "game/ZuveDiradGame.h"
#include "midi/FakeMIDIBackend.h"
#include "platform/OffscreenGL.h"
#include "common/TempFolder.h"
#include "common/AllocationCounter.h"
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
        mWindow.mWidth = 1280;
        mWindow.mHeight = 720;
        // The shipped first values, no user values.
        mRegistry = std::make_unique<BG_Registry>("Clavorune", mFolder.Path(), "settings.conf");
        gRegistry = mRegistry.get();
        mRegistry->OpenForReading();
        mGame = std::make_unique<BG_ZuveDiradGame>(&mWindow);
        mGame->Initialize();
        mRegistry->Close();
        mGame->SetActive(1);
    }
    ~GameRig()
    {
        BG_DeleteGame(mGame.release());
        gRegistry = nullptr;
    }

    BG_OffscreenGL mContext{1280, 720};
    FakeMIDISystem mMIDI;
    TempFolder mFolder;
    BG_GLWindow mWindow;
    std::unique_ptr<BG_Registry> mRegistry;
    std::unique_ptr<BG_ZuveDiradGame> mGame;
};

GameRig& Rig()
{
    try {
        static GameRig rig;
        return rig;
    } catch (const BG_Error& error) {
        std::fprintf(stderr, "bench_pianogame: %s\n", error.c_str());
        std::exit(1);
    }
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
BENCHMARK(BM_JudgeTenDueNotes)->Unit(benchmark::kMicrosecond);
