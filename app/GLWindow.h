// The game's one window and its OpenGL context (SDL2 and Mesa): full screen
// on the desktop's mode, full screen in a chosen mode, or a resizable window
// of the usable desktop area.
#pragma once

#include <string>
#include <vector>

#include "platform/DisplayInfo.h"
#include "app/FramePacer.h"
#include "base/Types.h"

struct SDL_Window;

class BG_GLWindow {
public:
    // Modes come from SDL unless a test hands in a source of its own.
    explicit BG_GLWindow(BG_DisplayModeSource* modeSource = nullptr);
    ~BG_GLWindow();
    BG_GLWindow(const BG_GLWindow&) = delete;
    BG_GLWindow& operator=(const BG_GLWindow&) = delete;

    void SetTitle(const char* text);
    // Raises BG_Error on every failure except a refused display switch,
    // which is only shown ("WARNING").
    void Create(u32 fullScreen, u32 changeResolution, i32 modeIndex);
    // Releases everything; failures are shown ("SHUTDOWN ERROR"), never raised.
    // Safe to call twice and after a failed Create.
    void Destroy();

    // Finishes the frame's drawing and shows it; the swap's own wait is
    // measured for the pacer. The first swap also finds out whether the
    // back buffer keeps its picture across a swap.
    void SwapBuffers();
    // True where a swap copies the back buffer to the window and leaves it
    // as it was (software GL under X): a frame may then be drawn only where
    // it changed. Elsewhere (GPU drivers swap between buffers) false.
    bool KeepsLastFrame() const { return mKeepsLastFrame; }
    // The end of one pass of the frame loop: waits for the next frame's
    // time unless the swap already waits for the display.
    void PaceFrame();
    const BG_FramePacer& Pacer() const { return mPacer; }
    // Brings the window to the front (a second start asked for it).
    void Raise();
    // The mouse cursor over the window.
    void ShowCursor(bool show);
    // Holds the screen saver off while the game has the focus.
    void HoldScreenSaver(bool hold);
    // The window icon from a PNG file; a missing file leaves SDL's default.
    bool LoadIcon(const char* pngPath);

    SDL_Window* Window() const { return mWnd; }

    std::string mTitle = "Clavorune";  // at most 128 characters
    u32 mFullScreen = 1;
    void* mRC = nullptr;               // the SDL GL context
    SDL_Window* mWnd = nullptr;
    u32 mClassAtom = 0;                // 1 while SDL's video subsystem is up for this window
    u32 mWidth = 640;                  // drawable size in pixels
    u32 mHeight = 480;
    u32 mBitsPerPixel = 16;            // depth of the display in effect
    // The depth the program works in. 0: the desktop's own depth, because X11
    // and Wayland cannot switch depth; tests set 16 for the literal rule.
    u32 mWantedBitsPerPixel = 0;
    u32 mDisplaySwitched = 0;          // a mode of our own is in effect

private:
    // The colour depth and size the context is created for.
    void SetGLAttributes();
    void OpenWindow(i32 x, i32 y, i32 width, i32 height, u32 flags);
    void EnterFullScreen(const BG_DisplayInfo* mode);

    BG_DisplayModeSource* mModeSource;
    BG_DisplayInfoList mDisplayInfoList;
    // Reads a block of the back buffer's middle before and after the first
    // swap: the same, not uniform, picture means the buffer was kept.
    void ProbeKeptFrame(bool afterSwap);
    BG_MonotonicClock mPacingClock;
    bool mKeepsLastFrame = false;
    u32 mSwaps = 0;
    std::vector<u8> mProbe;
    BG_FramePacer mPacer{mPacingClock};
};
