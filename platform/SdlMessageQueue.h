// The game window's messages from SDL's event queue: SDL events translated
// into the messages the window procedure knows, one message per call.
#pragma once

#include <deque>

#include "platform/WindowMessage.h"

union SDL_Event;

class BG_SdlMessageQueue : public BG_MessageQueue {
public:
    // Registers the program's own event numbers (resume, quit).
    BG_SdlMessageQueue();

    bool TakeMessage(BG_WindowMessage& message) override;
    // Resume and Quit travel through SDL's queue, behind the events already
    // there; other messages wait in front of the next SDL event.
    void PostMessage(const BG_WindowMessage& message) override;

    // The messages one SDL event stands for (none, one, or two for a focus
    // change); exposed for the tests of the translation.
    std::deque<BG_WindowMessage> Translate(const SDL_Event& event) const;

private:
    u32 mResumeEvent;
    u32 mQuitEvent;
    std::deque<BG_WindowMessage> mPending;
};
