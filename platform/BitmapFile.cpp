#include "platform/BitmapFile.h"

#include <SDL.h>

#include <cstring>
#include <new>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

// SDL_LoadBMP needs no video initialisation; it already turns top-down files
// into surfaces with the top row first, like every other file.
std::unique_ptr<BG_BitmapFile> BG_LoadBitmapFile(const std::string& fileName)
{
    Surface loaded(SDL_LoadBMP(fileName.c_str()));
    if (!loaded) {
        return nullptr;
    }
    Surface rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!rgb || rgb->w <= 0 || rgb->h <= 0) {
        return nullptr;
    }
    auto file = std::make_unique<BG_BitmapFile>();
    file->sizeX = static_cast<u32>(rgb->w);
    file->sizeY = static_cast<u32>(rgb->h);
    const size_t rowBytes = static_cast<size_t>(rgb->w) * 3;
    try {
        file->pixels.resize(rowBytes * rgb->h);
    } catch (const std::bad_alloc&) {
        return nullptr;  // too big to hold: as undecodable
    }

    if (SDL_LockSurface(rgb.get()) != 0) {
        return nullptr;
    }
    const auto* source = static_cast<const u8*>(rgb->pixels);
    for (int row = 0; row < rgb->h; ++row) {
        // Surface row 0 is the top of the picture; ours starts at the bottom.
        const u8* from = source + static_cast<size_t>(rgb->h - 1 - row) * rgb->pitch;
        std::memcpy(&file->pixels[row * rowBytes], from, rowBytes);
    }
    SDL_UnlockSurface(rgb.get());
    return file;
}
