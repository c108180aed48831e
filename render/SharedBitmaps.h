// The process-wide pictures that the staffs and the score's pictures draw
// with: loaded once at start, never deleted by the pictures that show them.
#pragma once

#include <memory>

#include "render/Bitmap.h"

struct BG_SharedBitmaps {
    BG_Bitmap* mBlank = nullptr;       // plain white: stems, beams, rest blocks
    BG_Bitmap* mCircle = nullptr;      // dots, flower buds
    BG_Bitmap* mTie = nullptr;         // ties and triplet arcs ("liga")
    BG_Bitmap* mBassClef = nullptr;
    BG_Bitmap* mTrebleClef = nullptr;
    BG_Bitmap* mSharp = nullptr;
    BG_Bitmap* mFlat = nullptr;
    BG_Bitmap* mNatural = nullptr;
    // The seven current note names, C (do) to B (ti).
    BG_Bitmap* mNoteNames[7] = {};
};

extern BG_SharedBitmaps gSharedBitmaps;

// Owns one loaded copy of the shared pictures and both sets of note names,
// and points gSharedBitmaps at them while it lives. Load from the working
// folder (the stage, where "Data/" lies).
class BG_SharedBitmapSet {
public:
    BG_SharedBitmapSet() = default;
    ~BG_SharedBitmapSet();
    BG_SharedBitmapSet(const BG_SharedBitmapSet&) = delete;
    BG_SharedBitmapSet& operator=(const BG_SharedBitmapSet&) = delete;

    // Loads the eight shared pictures and the fourteen note names; a missing
    // file raises the loader's error and leaves gSharedBitmaps as it was.
    void Load();
    void SelectLetterNames();
    void SelectItalianNames();

private:
    std::unique_ptr<BG_Bitmap> mBitmaps[8];
    std::unique_ptr<BG_Bitmap> mItalian[7];
    std::unique_ptr<BG_Bitmap> mLetters[7];
};
