// The game window's messages, as the window procedure sees them, and the
// queue they come from: SDL events in the program, a fake in tests.
#pragma once

#include "base/Types.h"

enum class BG_MessageType {
    Other,        // anything the window procedure leaves to the default
    Size,         // mWidth, mHeight: the new drawable size
    Activate,     // mWParam 1: the window is being activated, 0: deactivated
    Close,        // the user closed the window or the session asked to quit
    ActivateApp,  // mWParam 1: the application gained the focus, 0: lost it
    Resume,       // the program's own message: resume the game
    KeyDown,      // mWParam: the virtual-key code
    KeyUp,        // mWParam: the virtual-key code
    Quit,         // mWParam: the exit code
    Show,         // mWParam 1: the window is on the screen again (shown, restored, exposed), 0: hidden or minimised
};

struct BG_WindowMessage {
    BG_MessageType mType = BG_MessageType::Other;
    u32 mWParam = 0;
    u32 mWidth = 0;
    u32 mHeight = 0;
};

class BG_MessageQueue {
public:
    virtual ~BG_MessageQueue() = default;
    // Takes the next message without waiting; false when there is none.
    virtual bool TakeMessage(BG_WindowMessage& message) = 0;
    // Puts a message behind the ones already waiting.
    virtual void PostMessage(const BG_WindowMessage& message) = 0;
};
