#include "render/SharedBitmaps.h"

#include <new>
#include <string>

#include "base/Error.h"

BG_SharedBitmaps gSharedBitmaps;

namespace {

constexpr const char* kStems[8] = {nullptr, "circle", "liga", "base_key", "treble_key",
                                   "diez",  "bemol",  "bekar"};
constexpr const char* kItalian[7] = {"do", "re", "mi", "fa", "sol", "la", "ti"};
constexpr const char* kLetters[7] = {"C", "D", "E", "F", "G", "A", "B"};

std::unique_ptr<BG_Bitmap> NewBitmap()
{
    try {
        return std::make_unique<BG_Bitmap>();
    } catch (const std::bad_alloc&) {
        throw BG_Error("No memory create BG_Bitmap");
    }
}

std::unique_ptr<BG_Bitmap> LoadPair(const std::string& stem)
{
    auto bitmap = NewBitmap();
    bitmap->LoadMaskImage(("Data/" + stem + "_mask.bmp").c_str(),
                          ("Data/" + stem + "_image.bmp").c_str());
    return bitmap;
}

}  // namespace

BG_SharedBitmapSet::~BG_SharedBitmapSet()
{
    if (mBitmaps[0] && gSharedBitmaps.mBlank == mBitmaps[0].get()) gSharedBitmaps = {};
}

void BG_SharedBitmapSet::Load()
{
    LoadSharedTextures();
    LoadNoteNames();
}

void BG_SharedBitmapSet::LoadSharedTextures()
{
    std::unique_ptr<BG_Bitmap> bitmaps[8];
    bitmaps[0] = NewBitmap();
    bitmaps[0]->LoadMaskImage("Data/black.bmp", "Data/white.bmp");
    for (int i = 1; i < 8; ++i) bitmaps[i] = LoadPair(kStems[i]);
    for (int i = 0; i < 8; ++i) mBitmaps[i] = std::move(bitmaps[i]);
    gSharedBitmaps.mBlank = mBitmaps[0].get();
    gSharedBitmaps.mCircle = mBitmaps[1].get();
    gSharedBitmaps.mTie = mBitmaps[2].get();
    gSharedBitmaps.mBassClef = mBitmaps[3].get();
    gSharedBitmaps.mTrebleClef = mBitmaps[4].get();
    gSharedBitmaps.mSharp = mBitmaps[5].get();
    gSharedBitmaps.mFlat = mBitmaps[6].get();
    gSharedBitmaps.mNatural = mBitmaps[7].get();
}

void BG_SharedBitmapSet::LoadNoteNames()
{
    std::unique_ptr<BG_Bitmap> italian[7];
    std::unique_ptr<BG_Bitmap> letters[7];
    for (int i = 0; i < 7; ++i) italian[i] = LoadPair(kItalian[i]);
    for (int i = 0; i < 7; ++i) letters[i] = LoadPair(kLetters[i]);
    for (int i = 0; i < 7; ++i) {
        mItalian[i] = std::move(italian[i]);
        mLetters[i] = std::move(letters[i]);
    }
    SelectLetterNames();
}

void BG_SharedBitmapSet::SelectLetterNames()
{
    for (int i = 0; i < 7; ++i) gSharedBitmaps.mNoteNames[i] = mLetters[i].get();
}

void BG_SharedBitmapSet::SelectItalianNames()
{
    for (int i = 0; i < 7; ++i) gSharedBitmaps.mNoteNames[i] = mItalian[i].get();
}
