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

    // Loads the eight shared pictures and the fourteen note names. A missing
    // file raises the loader's error; the step that failed leaves
    // gSharedBitmaps as it was.
    void Load();
    // The same in two steps, for the game, which loads other pictures
    // between them. LoadNoteNames selects the letter names.
    void LoadSharedTextures();
    void LoadNoteNames();
    void SelectLetterNames();
    void SelectItalianNames();

    // Name i (0 = C, do) of a set; null before LoadNoteNames.
    BG_Bitmap* ItalianName(int i) const { return mItalian[i].get(); }
    BG_Bitmap* LetterName(int i) const { return mLetters[i].get(); }

private:
    std::unique_ptr<BG_Bitmap> mBitmaps[8];
    std::unique_ptr<BG_Bitmap> mItalian[7];
    std::unique_ptr<BG_Bitmap> mLetters[7];
};
