// What the program around a game gives it: the drawable it draws into, the
// settings store of the run, message boxes, the counter its frame clock reads
// and the computer keys held now. The program implements it over its window
// (app/), the scripted driver over an offscreen surface and a virtual clock,
// the tests over fakes; the game reaches nothing of theirs but this.
#pragma once

#include <string>

#include "base/Types.h"
#include "platform/MessageBox.h"

class BG_AsyncKeyState;
class BG_Registry;
struct BG_CounterSource;

class BG_GameHost {
public:
    virtual ~BG_GameHost() = default;

    // The drawable's size in pixels, as the last size message left it.
    virtual u32 DrawableWidth() const = 0;
    virtual u32 DrawableHeight() const = 0;
    // Shows the frame just drawn.
    virtual void SwapBuffers() = 0;
    // The settings store of the run, or nullptr where there is none.
    virtual BG_Registry* Settings() = 0;
    // One modal box through the process's message sink; returns when it is
    // dismissed.
    virtual void ShowMessage(const std::string& caption, const std::string& text, BG_BoxIcon icon) = 0;
    // What the frame clock reads; it outlives the game.
    virtual BG_CounterSource& FrameClockSource() = 0;
    // The computer keys as they are held now.
    virtual BG_AsyncKeyState& Keys() = 0;
    // Whether the drawable still holds the last frame after the swap, so
    // that a frame may be drawn only where it changed (render/KeptFrame.h).
    virtual bool KeepsLastFrame() const { return false; }
};
