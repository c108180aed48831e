#include "platform/SdlDisplayModes.h"

#include <SDL.h>

namespace {

constexpr int kDisplay = 0;

BG_DisplayMode FromSdl(const SDL_DisplayMode& sdl)
{
    BG_DisplayMode mode;
    mode.mWidth = sdl.w > 0 ? static_cast<u32>(sdl.w) : 0;
    mode.mHeight = sdl.h > 0 ? static_cast<u32>(sdl.h) : 0;
    mode.mFrequency = sdl.refresh_rate > 0 ? static_cast<u32>(sdl.refresh_rate) : 0;
    mode.mBitsPerPixel = SDL_BITSPERPIXEL(sdl.format);
    return mode;
}

}  // namespace

BG_SdlDisplayModes::BG_SdlDisplayModes() : mVideo(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

BG_SdlDisplayModes::~BG_SdlDisplayModes()
{
    if (mVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool BG_SdlDisplayModes::DesktopMode(BG_DisplayMode& mode)
{
    SDL_DisplayMode sdl;
    if (!mVideo || SDL_GetDesktopDisplayMode(kDisplay, &sdl) != 0) {
        return false;
    }
    mode = FromSdl(sdl);
    return true;
}

bool BG_SdlDisplayModes::ModeAt(u32 index, BG_DisplayMode& mode)
{
    if (!mVideo) {
        return false;
    }
    int count = SDL_GetNumDisplayModes(kDisplay);
    SDL_DisplayMode sdl;
    if (count < 0 || index >= static_cast<u32>(count) ||
        SDL_GetDisplayMode(kDisplay, static_cast<int>(index), &sdl) != 0) {
        return false;
    }
    mode = FromSdl(sdl);
    return true;
}
