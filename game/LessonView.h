// What the screen shows of a lesson: where everything stands and how the
// song moves across the staff pages (the layout for the window's size and
// the level, the pointer, the speed of the notes, each object's place along
// the staff), and one frame drawn from the score and the keyboard: the
// staffs coloured by the clef in force, one page or two, the limits of the
// played range, the pointer, the marks at held and waiting notes, the
// objects, the spiders at wrong keys and the butterflies at late ones, the
// labels, counters and the watch. It reads the lesson and never changes it;
// it places its pictures through the staff object game's pages.
// The layout is in LessonView.cpp, the frame in LessonViewDraw.cpp.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/Types.h"
#include "game/EndPanel.h"
#include "game/Lesson.h"
#include "game/LoopLabel.h"
#include "game/StaffObjectGame.h"
#include "play/ResultColumn.h"
#include "play/SongLibraryImage.h"
#include "render/Bitmap.h"
#include "render/BitmapArray.h"
#include "render/ClefShadows.h"
#include "render/ColorObject.h"
#include "render/FlowerNotePicture.h"
#include "render/IconTextureCartoon.h"
#include "render/OctavePicture.h"
#include "render/Pause.h"
#include "render/StaffPage.h"
#include "render/StringImage.h"
#include "render/Texture.h"
#include "render/TriolPicture.h"
#include "render/TrueNotePicture.h"
#include "time/TimeWatch.h"

class BG_LessonView {
public:
    // The pages' width in view units.
    static constexpr float kPageWidth = 0.92f;

    // The stage gives the main page, the current page and note picture, the
    // step mode and the level, the view's rectangle and the help label, and
    // places objects by their score position.
    BG_LessonView(BG_StaffObjectGame& stage, const BG_Lesson& lesson);
    BG_LessonView(const BG_LessonView&) = delete;
    BG_LessonView& operator=(const BG_LessonView&) = delete;

    // Loads the pictures of the view and of both pages (needs GL).
    void LoadPictures();
    // Both pages' ranges, margins and colours for the song and the level,
    // and the pictures' orientation and form.
    void SetUpPages();
    // The layout for a window of that size, up to the score's state lengths.
    void Layout(u32 width, u32 height);
    // The lengths of the score's states 1 to 4 that let the notes reach the
    // pointer exactly when due, for the layout last made.
    std::array<u32, 4> StateLengths() const;

    // Positions along the staff: scrolling mode, and page mode (which also
    // makes the page of the object current).
    float ApproachPosition(const BG_StaffObject& object) const;
    float PagePosition(const BG_StaffObject& object);
    void SetCurrentStaff();
    u32 CurrentMainStaff() const;

    // The animations, once a frame, also while the score waits.
    void RunAnimations(u32 elapsedMs);
    // "ups" where the note stands.
    void ShowEarlyRelease(const BG_StaffNote& note);
    void AddResult(const BG_StaffNote& note);
    void OnPlayReset();
    void ShowSongLabels();
    void ShowRight();
    void ShowTotal();
    // "Speed 70%" while the speed is not the song's, "Metronome" before it
    // while the metronome is on.
    void ShowSpeed();
    static std::string SpeedText(u32 speed, bool metronome);

    // One frame.
    void Draw();
    // The area around the page (or both pages one above the other).
    void DrawFrame();
    // The browser over the whole view instead of the frame.
    void DrawBrowser(BG_SongLibraryImage& library);

    BG_StaffPage mStaffPage2;
    u32 mSecondPage = 0;
    u32 mColouredStaff = 0;
    BG_Pause mPausePicture;
    BG_StringImage mTitleLabel;
    BG_StringImage mAuthorLabel;
    BG_TrueNotePicture mTrueNotePicture;
    BG_FlowerNotePicture mFlowerNotePicture;
    BG_TriolPicture mTriolPicture;
    BG_OctavePicture mOctavePicture;
    BG_ClefShadows mClefShadows;
    BG_Bitmap mBlust;
    BG_IconTexture mBlustIcon;
    BG_IconTexture mLimitIcon;
    BG_TimedBitmapArray mExplosionFrames;
    BG_TimedBitmapArray mAuraFrames;
    BG_TimedBitmapArray mUpsFrames;
    BG_TimedBitmapArray mSpiderFrames;
    BG_TimedBitmapArray mButterflyFrames;
    BG_IconTextureCartoon mExplosion;
    BG_IconTextureCartoon mAura;
    BG_IconTextureCartoon mUps;
    BG_IconTextureCartoon mSpider;
    BG_IconTextureCartoon mButterfly;
    BG_ResultColumn mResultColumn;
    BG_StringImage mRightLabel;
    BG_StringImage mTotalLabel;
    BG_StringImage mOfLabel;
    BG_TimeWatch mWaitWatch;
    BG_ColorObject mBarLine;
    float mHeaderFraction = 0.0f;
    // The length along the staff of its clef, key and time signature.
    float mHeaderLength = 0.0f;
    // Room under the pages, above the counters, taken from the pages'
    // height for what the game shows there (the keyboard on screen).
    float mBottomRoom = 0.0f;
    // The clef and octave state of each staff at the pointer, found anew at
    // the start of every frame.
    u32 mLeftSwitched = 0;
    u32 mLeftInOctave = 0;
    u32 mRightSwitched = 0;
    u32 mRightInOctave = 0;
    // "Speed 70%" beside the watch while the speed is not 100 %.
    BG_StringImage mSpeedLabel;
    // Over the page once the learner's play is through, till play resets.
    BG_EndPanel mEndPanel;
    bool EndPanelShown() const;
    // While the range loops, between the counters and the speed.
    BG_LoopLabel mLoopLabel;

private:
    const BG_StaffObjectArray& Score() const { return mLesson.Score(); }
    void SetNotePictureSpeed();
    void SetUpPageRanges(BG_StaffPage& page, float grey);
    void PlaceCounters(float top);
    // Left of the help hint beside the watch, in the hint's size.
    void PlaceSpeedLabel();
    // Drawing, in the order of a frame.
    void FindStaffStates();
    bool OutsidePlayedRange() const;
    void DrawOnePage();
    void DrawEndMark();
    void DrawTwoPages();
    void DrawPageBars();
    // The heights of a bar at a place of the current page; 0 when off it.
    u32 BarSpan(float position, float& x, float& bottom, float& top);
    void DrawBar(float x, float bottom, float top);
    void DrawLimits();
    void DrawLimit(const BG_LimitObject& limit, u32 isStart);
    void DrawLedgerLines();
    void DrawDueMarks();
    void DrawObjects();
    void DrawObject(const BG_StaffObject& object);
    void DrawNote(const BG_MusicNote& note, float position);
    // With one hand, the other hand's notes (the game plays them) are drawn
    // see-through, so the learner's own stand out.
    static constexpr float kOtherHandAlpha = 0.3f;
    bool OtherHandsNote(const BG_StaffNote& note) const;
    // The first due note neither done nor held, else the last due note.
    const BG_StaffNote* ExpectedNote() const;
    // Where a due note's picture stands, on which page.
    struct NoteBox {
        const BG_StaffPage* mPage;
        float mX, mY, mWidth, mHeight;
    };
    // The pictures of the due notes not yet done.
    std::vector<NoteBox> DueNoteBoxes();
    // A mark placed on a staff of the page that would cover one of the notes
    // moves along the staff beside it, to the side of the passed notes (the
    // other side where the staff ends).
    // Nor onto the clef, key and time signature at the staff's start.
    void MoveOffNotes(BG_Object& mark, const BG_StaffPage& page, const std::vector<NoteBox>& notes) const;
    void DrawWrongKeyMarks();
    void DrawLateKeyMarks();
    void DrawLabels();

    BG_StaffObjectGame& mStage;
    const BG_Lesson& mLesson;
};
