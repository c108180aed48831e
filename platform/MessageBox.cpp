#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

namespace {

std::mutex gSinkLock;
BG_MessageBoxSink gSink;

Uint32 SdlFlags(BG_BoxIcon icon)
{
    switch (icon) {
    case BG_BoxIcon::Exclamation: return SDL_MESSAGEBOX_WARNING;
    case BG_BoxIcon::Stop: return SDL_MESSAGEBOX_ERROR;
    case BG_BoxIcon::Information: break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

void BG_SetMessageBoxSink(BG_MessageBoxSink sink)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    gSink = std::move(sink);
}

void BG_MessageBox(const std::string& caption, const std::string& text, BG_BoxIcon icon)
{
    {
        std::lock_guard<std::mutex> guard(gSinkLock);
        if (gSink) {
            gSink(caption, text, icon);
            return;
        }
    }
    if (SDL_ShowSimpleMessageBox(SdlFlags(icon), caption.c_str(), text.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
}
