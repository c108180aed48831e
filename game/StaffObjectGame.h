// The layer of the game chain that owns a score and shows it on a staff
// page: where an object of the score stands along the staff (approaching a
// pointer, or standing on a page) and the placing of the current note
// picture there.
#pragma once

#include "game/LevelProcessGame.h"
#include "play/FireWork.h"
#include "play/NoteGenerator.h"
#include "play/Statistics.h"
#include "render/Color.h"
#include "render/NotePicture.h"
#include "render/StaffPage.h"
#include "render/Texture.h"
#include "score/StaffObjectArray.h"
#include "time/TimeProcess.h"

class BG_StaffObjectGame : public BG_LevelProcessGame {
public:
    BG_StaffObjectGame(BG_GameHost& host, u32 levelNumber);

    // Opens the MIDI output with channel 0 and program 0; closes it again.
    void Activate() override;
    void Deactivate() override;
    void ProcessKeys() override {}
    // The random-note stage: the main stage runs the score and starts stage
    // 0, which shows and plays random notes with a burst at each until Up.
    // The piano game replaces the main stage, so it never runs there.
    u32 MainStage(u32 elapsedMs) override;
    void StartStage0Hook() override;
    u32 RunStage0(u32 elapsedMs) override;
    void EndStage0() override;

    // The hooks added here, in slot order.
    virtual int AnswerState() { return 0; }
    virtual u32 CheckAnswer();
    // The page position in step mode, else the approach position.
    virtual float ScorePosition(const BG_StaffObject& object);
    virtual float ApproachPosition(const BG_StaffObject& object);
    virtual float PagePosition(const BG_StaffObject& object);
    virtual BG_StaffNote* FirstDueNote();
    virtual BG_StaffNote* NextDueNote() { return nullptr; }
    virtual BG_StaffNote* DueNoteOfPitch(u32 pitch);
    virtual u32 RemoveFirstDueNote();
    virtual u32 RemoveDueNotes();
    // The view outside the current page in mFrameColor.
    virtual void DrawFrame();

    // Puts mCurrentNotePicture at the object's line and score position on the
    // staff of its hand; 0 when the object is not on the staff. The note form
    // stands a note a second from its neighbour beside it and hands back the
    // position.
    u32 PlaceStaffObject(const BG_StaffObject& object);
    u32 PlaceStaffObject(const BG_StaffNote& note, float& position);
    // The random-note stage's burst while it flies, for the concrete game's
    // Draw.
    void DrawFireWork();

    // A rectangle of two counter-clockwise triangles in the current colour.
    static void FillRect(float x0, float y0, float x1, float y1);

    BG_Color mFrameColor;
    float mPageWidth = 0.8f;
    float mPageHeight = 0.8f;
    BG_StaffObjectArray mStaffObjectArray;
    BG_NotePicture* mCurrentNotePicture = nullptr;
    // The random-note stage's members.
    BG_NoteStatistics mNoteStatistics;
    BG_NoteGenerator mNoteGenerator;
    BG_FireWorkSquare mFireWork;
    BG_IconTexture mParticleIcon;
    u32 mLastRandomNote = 60;
    BG_TimeProcess mNoteProcess{1};
    BG_StaffPage* mCurrentPage;
    BG_StaffPage mStaffPage;
    u32 mStepMode = 0;
};
