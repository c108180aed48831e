#include "app/GLWindow.h"

#include <SDL.h>
#include <GL/gl.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "app/DisplaySwitch.h"
#include "base/Error.h"
#include "platform/MessageBox.h"
#include "platform/SdlDisplayModes.h"
#include "platform/SoftwareGL.h"

namespace {

constexpr int kDisplay = 0;

// A full-screen mode switch of one SDL window.
class SdlDisplaySwitcher : public BG_DisplaySwitcher {
public:
    explicit SdlDisplaySwitcher(SDL_Window* window) : mWindow(window) {}

    bool SwitchTo(const BG_DisplayInfo& mode, u32 /*bitsPerPixel*/) override
    {
        // The mode number names SDL's mode exactly, pixel format included.
        SDL_DisplayMode sdl;
        if (SDL_GetDisplayMode(kDisplay, static_cast<int>(mode.mModeNumber), &sdl) != 0) {
            return false;
        }
        return SDL_SetWindowDisplayMode(mWindow, &sdl) == 0 &&
               SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN) == 0;
    }

private:
    SDL_Window* mWindow;
};

void ShutdownBox(const char* text)
{
    BG_MessageBox("SHUTDOWN ERROR", text, BG_BoxIcon::Information);
}

}  // namespace

BG_GLWindow::BG_GLWindow(BG_DisplayModeSource* modeSource) : mModeSource(modeSource) {}

BG_GLWindow::~BG_GLWindow()
{
    if (mRC != nullptr) {
        glFlush();
    }
    Destroy();
}

void BG_GLWindow::SetTitle(const char* text)
{
    mTitle.assign(text, strnlen(text, 128));
    if (mWnd != nullptr) {
        SDL_SetWindowTitle(mWnd, mTitle.c_str());
    }
}

void BG_GLWindow::SetGLAttributes()
{
    // RGBA and double-buffered, in the colour bits of the display; no alpha,
    // depth, stencil or accumulation buffer.
    int red = 8, green = 8, blue = 8;
    if (mBitsPerPixel <= 16) {
        red = 5;
        green = mBitsPerPixel == 15 ? 5 : 6;
        blue = 5;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
}

void BG_GLWindow::OpenWindow(i32 x, i32 y, i32 width, i32 height, u32 flags)
{
    SetGLAttributes();
    mWnd = SDL_CreateWindow(mTitle.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (mWnd == nullptr) {
        // No visual with exactly these colour bits: take the first RGBA,
        // double-buffered one there is.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 1);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 1);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 1);
        mWnd = SDL_CreateWindow(mTitle.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
    }
    if (mWnd == nullptr) {
        throw BG_Error("Window Creation Error.");
    }
}

void BG_GLWindow::EnterFullScreen(const BG_DisplayInfo* mode)
{
    if (mode != nullptr) {
        SdlDisplaySwitcher switcher(mWnd);
        BG_DisplayMode current{mWidth, mHeight, 0, mBitsPerPixel};
        u32 wanted = mWantedBitsPerPixel != 0 ? mWantedBitsPerPixel : mBitsPerPixel;
        if (BG_SwitchDisplay(switcher, *mode, wanted, current)) {
            mDisplaySwitched = 1;
            mBitsPerPixel = current.mBitsPerPixel;
            return;
        }
    }
    SDL_SetWindowFullscreen(mWnd, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void BG_GLWindow::Create(u32 fullScreen, u32 changeResolution, i32 modeIndex)
{
    mFullScreen = fullScreen;
    if (mClassAtom != 0) {
        throw BG_Error("The class is allready registered!");
    }
    // Before SDL loads the GL driver.
    BG_SetUpSoftwareRasteriser();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw BG_Error("Failed To Register The Window Class.");
    }
    mClassAtom = 1;

    std::unique_ptr<BG_SdlDisplayModes> sdlModes;
    BG_DisplayModeSource* modes = mModeSource;
    if (modes == nullptr) {
        sdlModes = std::make_unique<BG_SdlDisplayModes>();
        modes = sdlModes.get();
    }
    BG_DisplayMode desktop;
    if (!modes->DesktopMode(desktop)) {
        throw BG_Error("Window Creation Error.");
    }
    mWidth = desktop.mWidth;
    mHeight = desktop.mHeight;
    mBitsPerPixel = desktop.mBitsPerPixel;
    u32 wanted = mWantedBitsPerPixel != 0 ? mWantedBitsPerPixel : desktop.mBitsPerPixel;
    std::optional<BG_DisplayInfo> mode =
        BG_ChooseDisplayMode(mDisplayInfoList, *modes, changeResolution, modeIndex, desktop, wanted);

    if (fullScreen != 0) {
        // Shown at once on the desktop's mode; a mode of our own follows, so
        // that a refused one is known at once.
        OpenWindow(0, 0, static_cast<i32>(mWidth), static_cast<i32>(mHeight), SDL_WINDOW_FULLSCREEN_DESKTOP);
        EnterFullScreen(mode ? &*mode : nullptr);
    } else {
        // A desktop window cannot change the display's mode: the usable
        // desktop area, whatever mode was chosen.
        SDL_Rect area{0, 0, static_cast<int>(mWidth), static_cast<int>(mHeight)};
        SDL_GetDisplayUsableBounds(kDisplay, &area);
        OpenWindow(area.x, area.y, area.w, area.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_MAXIMIZED);
    }

    mRC = SDL_GL_CreateContext(mWnd);
    if (mRC == nullptr) {
        throw BG_Error("Can't Create A GL Rendering Context.");
    }
    if (SDL_GL_MakeCurrent(mWnd, mRC) != 0) {
        throw BG_Error("Can't Activate The GL Rendering Context.");
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(mWnd, &width, &height);
    if (width <= 0) {
        throw BG_Error("Window client width is zero.");
    }
    if (height <= 0) {
        throw BG_Error("Window client height is zero.");
    }
    mWidth = static_cast<u32>(width);
    mHeight = static_cast<u32>(height);

    // Vsync where the driver offers it; where it is refused or not
    // honoured, the pacer sleeps to the display's rate instead.
    if (SDL_GL_SetSwapInterval(1) != 0) {
        SDL_GL_SetSwapInterval(0);
        mPacer.SetSwapWaitsNever();
    }
    SDL_DisplayMode shown{};
    mPacer.SetRefreshRate(SDL_GetWindowDisplayMode(mWnd, &shown) == 0 && shown.refresh_rate > 0
                              ? static_cast<u32>(shown.refresh_rate)
                              : 0);
    SDL_RaiseWindow(mWnd);
}

void BG_GLWindow::Destroy()
{
    if (mWnd != nullptr && mDisplaySwitched != 0) {
        SDL_SetWindowFullscreen(mWnd, 0);  // back to the desktop's mode
    }
    mDisplaySwitched = 0;
    if (mClassAtom != 0) {
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (mRC != nullptr) {
        if (SDL_GL_MakeCurrent(mWnd, nullptr) != 0) {
            ShutdownBox("Release Of DC And RC Failed.");
        }
        SDL_GL_DeleteContext(mRC);
        mRC = nullptr;
    }
    if (mWnd != nullptr) {
        SDL_DestroyWindow(mWnd);
        mWnd = nullptr;
    }
    if (mClassAtom != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mClassAtom = 0;
    }
}

void BG_GLWindow::SwapBuffers()
{
    if (mWnd == nullptr) {
        glFlush();
        return;
    }
    // The drawing is finished first, so that the swap's time is its own
    // wait for the display, which tells the pacer whether vsync works.
    glFinish();
    const bool first = mSwaps++ == 0;
    if (first) {
        ProbeKeptFrame(false);
    }
    const std::int64_t begin = mPacingClock.Now();
    SDL_GL_SwapWindow(mWnd);
    mPacer.SwapMeasured(begin, mPacingClock.Now());
    if (first) {
        ProbeKeptFrame(true);
    }
}

void BG_GLWindow::ProbeKeptFrame(bool afterSwap)
{
    constexpr int kSide = 32;
    const int x = static_cast<int>(mWidth / 2) - kSide / 2;
    const int y = static_cast<int>(mHeight / 2) - kSide / 2;
    std::vector<u8> block(4 * kSide * kSide);
    if (x < 0 || y < 0) {
        return;
    }
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    if (!afterSwap) {
        mProbe = std::move(block);
        return;
    }
    // Only a software rasteriser drawing into X images copies on a swap;
    // the picture read back tells the rest.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* video = SDL_GetCurrentVideoDriver();
    const bool software = renderer != nullptr && (std::strstr(renderer, "llvmpipe") != nullptr ||
                                                  std::strstr(renderer, "softpipe") != nullptr ||
                                                  std::strstr(renderer, "swrast") != nullptr);
    bool varied = false;
    for (std::size_t i = 4; i < mProbe.size(); i += 4) {
        varied = varied || std::memcmp(&mProbe[i], &mProbe[0], 3) != 0;
    }
    mKeepsLastFrame = software && video != nullptr && std::strcmp(video, "x11") == 0 && varied && block == mProbe;
    mProbe.clear();
}

void BG_GLWindow::PaceFrame()
{
    if (mWnd != nullptr) {
        mPacer.EndFrame();
    }
}

void BG_GLWindow::Raise()
{
    if (mWnd != nullptr) {
        SDL_RestoreWindow(mWnd);
        SDL_RaiseWindow(mWnd);
    }
}

void BG_GLWindow::ShowCursor(bool show)
{
    if (mClassAtom != 0) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void BG_GLWindow::HoldScreenSaver(bool hold)
{
    if (mClassAtom == 0) {
        return;
    }
    if (hold) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool BG_GLWindow::LoadIcon(const char* pngPath)
{
    if (mWnd == nullptr) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, pngPath) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), static_cast<int>(image.width),
                                                           static_cast<int>(image.height), 32,
                                                           static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)),
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(mWnd, icon);
    SDL_FreeSurface(icon);
    return true;
}
