// One frame of a horizontal staff page in true notation with 64 visible
// chords (accidentals, ties, beams), rests and a triplet, drawn offscreen on
// llvmpipe. Reports the GL calls and the heap allocations per frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/GLCallCounter.h"
#include "platform/OffscreenGL.h"
#include "render/DrawingSpace.h"
#include "render/OutlineFont.h"
#include "render/Pause.h"
#include "render/SharedBitmaps.h"
#include "render/StaffPage.h"
#include "render/TriolPicture.h"
#include "render/TrueNotePicture.h"
#include "score/MusicNote.h"

namespace {

struct PlacedNote {
    BG_MusicNote note;
    float fraction;
};

struct PlacedRest {
    BG_PauseObject rest;
    float fraction;
};

// The drawn scene: a page, its pictures and the objects on it.
class Scene {
public:
    Scene() : mContext(1280, 720)
    {
        BG_SetDrawingSpace(1280, 720);
        BG_SetDrawingState();
        mBitmaps.Load();
        if (gOutlineFont.mListBase == 0) gOutlineFont.Build("Courier New");
        mPage.LoadPictures();
        mPage.SetLedgerFactor(0.75f);
        mNote.LoadPictures();
        mRest.LoadPictures();
        mTriol.LoadPictures();
        mPage.SetVertical(0);
        mPage.SetLineRatio(0.2f);
        mPage.SetBassRange(18, 18);
        mPage.SetTrebleRange(18, 33);
        mPage.SetPosition(-0.43f, -0.25f);
        mPage.SetSize(0.92f, 0.5f);
        mPage.SetupClipPlanes();
        mPage.SetBassLineColor(0.3f, 0.3f, 0.3f);
        mPage.SetTrebleLineColor(0.3f, 0.3f, 0.3f);
        const float d = mPage.LineDistance();
        mNote.SetVertical(0);
        mNote.SetSize(2.0f * d, 2.0f * d);
        mNote.mSimpleView = 0;
        mRest.SetVertical(0);
        mRest.SetSize(2.0f * d, 2.0f * d);
        mTriol.SetSize(3.0f * d, 3.0f * d);
        const float step = 1.0f / 64.0f;  // 64 chords over the page
        mSpeed = step * mPage.mWidth / 250.0f;
        mNote.mSpeed = mSpeed;
        mTriol.mSpeed = mSpeed;
        for (int chord = 0; chord < 64; ++chord) {
            const u32 left = chord % 2;
            const u32 base = left ? 43 : 60;  // G2 and C4
            const u32 pitches[3] = {base + u32(chord % 7), base + 4 + u32(chord % 5), base + 7 + u32(chord % 3)};
            for (int i = 0; i < 3; ++i) {
                PlacedNote placed;
                BG_MusicNote& note = placed.note;
                note.mNote = pitches[i];
                note.mFlat = chord % 4 == 0;
                note.mLeft = left;
                note.mDuration = chord % 8 < 4 ? 8 : 16;
                note.mUp = left ? 0 : 1;
                note.mStemLength = i == (left ? 2 : 0) ? 7 : 0;
                note.mShowAccidental = 1;
                note.mShowNatural = chord % 3 == 0;
                note.mTie = chord % 5 == 0;
                note.mInitialLink = note.mDuration == 8;
                note.mFinalLink = chord % 8 == 3;
                note.mLinkTypesSet = 1;
                note.mInitialLinkType = 8;
                note.mFinalLinkType = chord % 2 ? 4 : 8;
                note.mLife = 250;
                note.mState = 2;
                placed.fraction = step * (float(chord) + 0.5f);
                mNotes.push_back(placed);
            }
        }
        for (u32 duration : {16u, 8u, 4u, 32u}) {
            PlacedRest placed;
            placed.rest.mDuration = duration;
            placed.rest.mLeft = duration % 16 == 0;
            placed.fraction = 0.1f + 0.2f * float(mRests.size());
            mRests.push_back(placed);
        }
        mTuplet.mNoteNumber = 3;
        mTuplet.mArcLength = 600;
    }

    void DrawFrame()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        mPage.DrawBody();
        mPage.DrawBracket();
        for (u32 left : {0u, 1u}) {
            mPage.DrawClef(left, 0);
            mPage.DrawKeySignature(left, 0, 3, 1);
        }
        mPage.DrawTactBitNumber(3, 16, 3, 1);
        mPage.ShowMeasureNumber(12);
        for (PlacedNote& placed : mNotes) {
            const BG_MusicNote& note = placed.note;
            mPage.DrawLedgerLines(mNote, note.mLeft, note.Line(), placed.fraction, note.mShifted, note.mUp);
        }
        mPage.DrawPointer(mNote, 0.3f);
        mPage.EnableClip();
        for (PlacedNote& placed : mNotes) {
            const BG_MusicNote& note = placed.note;
            if (mPage.PlaceObjectBeside(mNote, note.mLeft, note.Line(), placed.fraction, note.mShifted, note.mUp))
                mNote.Draw(note);
        }
        for (PlacedRest& placed : mRests) {
            if (mPage.PlaceObject(mRest, placed.rest.mLeft, placed.rest.Line(), placed.fraction))
                mRest.Draw(placed.rest);
        }
        if (mPage.PlaceObject(mTriol, 0, 48, 0.5f)) mTriol.DrawTriol(mTuplet);
        mPage.DisableClip();
        glFinish();
    }

private:
    BG_OffscreenGL mContext;
    BG_SharedBitmapSet mBitmaps;
    BG_StaffPage mPage;
    BG_TrueNotePicture mNote;
    BG_Pause mRest;
    BG_TriolPicture mTriol;
    BG_TriolObject mTuplet;
    std::vector<PlacedNote> mNotes;
    std::vector<PlacedRest> mRests;
    float mSpeed = 0.0f;
};

Scene& TheScene()
{
    static std::unique_ptr<Scene> scene = [] {
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        if (stage == nullptr || chdir(stage) != 0) {
            std::fprintf(stderr, "Set CLAVORUNE_STAGE_DIR to the staged folder (build/stage)\n");
            std::exit(1);
        }
        return std::make_unique<Scene>();
    }();
    return *scene;
}

void BM_StaffPageFrame(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.DrawFrame();  // warm up: textures resident, strings sized
    std::uint64_t calls = 0;
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t callsBefore = BG_GLCallCount();
        const std::uint64_t allocationsBefore = BG_AllocationCount();
        scene.DrawFrame();
        allocations += BG_AllocationCount() - allocationsBefore;
        calls += BG_GLCallCount() - callsBefore;
        ++frames;
    }
    state.counters["gl_calls_per_frame"] = double(calls) / double(frames);
    state.counters["allocations_per_frame"] = double(allocations) / double(frames);
}
BENCHMARK(BM_StaffPageFrame)->Unit(benchmark::kMillisecond);

}  // namespace
