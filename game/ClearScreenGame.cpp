#include "game/ClearScreenGame.h"

#include <GL/gl.h>

#include "render/DrawRecord.h"

void BG_ClearScreenGame::Draw()
{
    BG_ClearView();
}

void BG_ClearScreenGame::Activate()
{
    BG_ScreenGame::Activate();
    OpenMIDIDevices();
    mKeyboard.ResetKeys();
}

void BG_ClearScreenGame::Deactivate()
{
    mKeyboard.ResetKeys();
    CloseMIDIDevices();
}

void BG_ClearScreenGame::NoteOn(u32 note, u32 velocity)
{
    QueuePianoKeyDown(note, velocity);
}

void BG_ClearScreenGame::NoteOff(u32 note)
{
    QueuePianoKeyUp(note);
}
