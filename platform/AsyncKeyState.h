// The computer keys as they are held at this moment, for the game's "is Ctrl
// held" questions. Presses reach the game through its input queue, not here.
#pragma once

#include "base/Types.h"

class BG_AsyncKeyState {
public:
    virtual ~BG_AsyncKeyState() = default;
    virtual bool KeyHeld(u32 virtualKey) = 0;
};

// SDL's keyboard state, as of the last events SDL took in.
class BG_SdlAsyncKeyState : public BG_AsyncKeyState {
public:
    bool KeyHeld(u32 virtualKey) override;
};

// The process's keyboard.
BG_AsyncKeyState& BG_SystemAsyncKeyState();
