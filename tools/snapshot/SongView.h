// A still frame of a song on the staff page, drawn as the piano game draws
// its representations: in the scrolling ones the staffs with clefs and key
// signature, ledger lines, the pointer and every object of the approaching,
// due and just-passed states at the place its time gives it; in page mode two
// still pages with bars, measure numbers, the time signature and rests. Used
// by the snapshot tool to look at the score's pictures without the game.
#pragma once

#include <string>

#include "app/Types.h"
#include "render/ClefShadows.h"
#include "render/ColorObject.h"
#include "render/FlowerNotePicture.h"
#include "render/OctavePicture.h"
#include "render/Pause.h"
#include "render/SharedBitmaps.h"
#include "render/StaffPage.h"
#include "render/StringImage.h"
#include "render/TriolPicture.h"
#include "render/TrueNotePicture.h"
#include "score/StaffObjectArray.h"

struct BG_SongViewOptions {
    u32 vertical = 0;  // staffs upright, notes moving down
    u32 mode = 0;      // 0 both staffs, 1 bass only, 2 treble only
    u32 flowers = 0;   // flower notes instead of true notation
    u32 names = 0;     // note names on the flowers
    u32 letters = 1;   // letter names (C D E), else Italian (do re mi)
    u32 pages = 0;     // two still pages of true notation, like printed music
    u32 timeMs = 0;    // the moment of the song
};

class BG_SongView {
public:
    BG_SongView();

    // Reads a binary song file into the score and arranges it.
    void LoadSong(const std::string& fileName);
    // Loads the pictures; the GL context must be current and the working
    // folder the stage.
    void LoadPictures();
    void Draw(const BG_SongViewOptions& options, int pixelWidth, int pixelHeight);

    BG_StaffObjectArray mScore;

private:
    void SetUpPage(const BG_SongViewOptions& options);
    void SetUpRanges(BG_StaffPage& page, float grey);
    void Layout(int pixelWidth, int pixelHeight);
    void LayoutPages(float header, float lineDistance);
    float ApproachPosition(const BG_StaffObject& object) const;
    // Page mode: the place on the current page (chosen here), or -1.
    float PagePosition(const BG_StaffObject& object);
    float ScorePosition(const BG_StaffObject& object);
    u32 CurrentMainStaff() const;
    void DrawScrolling();
    void DrawPages();
    void DrawPageBars();
    void DrawBar(float x, float bottom, float top);
    // The heights of the bars at a place of the current page; 0 when off it.
    u32 BarSpan(float position, float& x, float& bottom, float& top);
    void DrawFrame(float halfHeight);
    void DrawObjects();
    void DrawObject(BG_StaffObject& object, float position);
    void DrawNote(BG_MusicNote& note, float position);

    BG_SharedBitmapSet mBitmaps;
    BG_StaffPage mPage;
    BG_StaffPage mPage2;
    BG_StaffPage* mCurrentPage = &mPage;
    BG_ColorObject mBarLine;
    u32 mPageMode = 0;
    float mHeaderFraction = 0.0f;
    BG_TrueNotePicture mTrueNote;
    BG_FlowerNotePicture mFlowerNote;
    BG_NotePicture* mNotePicture = &mTrueNote;
    BG_Pause mPause;
    BG_OctavePicture mOctave;
    BG_TriolPicture mTriol;
    BG_ClefShadows mClefShadows;
    BG_StringImage mTitle;
    BG_StringImage mAuthor;
    u32 mColouredStaff = 0;
    u32 mTrueNotation = 1;
};
