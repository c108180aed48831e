// The game's host in the program: the game window's drawable and swap, the
// process's settings store, the real message boxes, the steady clock and the
// keyboard as SDL sees it.
#pragma once

#include "game/GameHost.h"

class BG_GLWindow;

class BG_WindowGameHost : public BG_GameHost {
public:
    // Both outlive the host.
    BG_WindowGameHost(BG_GLWindow& window, BG_Registry& settings) : mWindow(window), mSettings(settings) {}

    u32 DrawableWidth() const override;
    u32 DrawableHeight() const override;
    void SwapBuffers() override;
    BG_Registry* Settings() override { return &mSettings; }
    void ShowMessage(const std::string& caption, const std::string& text, BG_BoxIcon icon) override;
    BG_CounterSource& FrameClockSource() override;
    BG_AsyncKeyState& Keys() override;
    bool KeepsLastFrame() const override;

private:
    BG_GLWindow& mWindow;
    BG_Registry& mSettings;
};
