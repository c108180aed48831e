#include "platform/AsyncKeyState.h"

#include <SDL.h>

#include "platform/KeyCodes.h"

void BG_KeyPressLatch::Press(u32 virtualKey)
{
    if (virtualKey < mPressed.size()) {
        mPressed[virtualKey].store(true);
    }
}

bool BG_KeyPressLatch::Take(u32 virtualKey)
{
    return virtualKey < mPressed.size() && mPressed[virtualKey].exchange(false);
}

namespace {

// Runs as each event enters SDL's queue, before the loop takes it.
int WatchKeyPresses(void* self, SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN && event->key.repeat == 0) {
        static_cast<BG_SdlAsyncKeyState*>(self)->RecordPress(BG_VirtualKeyFromSdl(event->key.keysym.sym));
    }
    return 1;
}

}  // namespace

BG_SdlAsyncKeyState::BG_SdlAsyncKeyState()
{
    SDL_AddEventWatch(&WatchKeyPresses, this);
}

BG_SdlAsyncKeyState::~BG_SdlAsyncKeyState()
{
    SDL_DelEventWatch(&WatchKeyPresses, this);
}

bool BG_SdlAsyncKeyState::ReadKey(u32 virtualKey)
{
    bool pressed = mLatch.Take(virtualKey);
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    for (i32 key : BG_SdlKeysOfVirtualKey(virtualKey)) {
        SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
        if (scancode > SDL_SCANCODE_UNKNOWN && scancode < count && held[scancode] != 0) {
            return true;
        }
    }
    return pressed;
}

BG_AsyncKeyState& BG_SystemAsyncKeyState()
{
    static BG_SdlAsyncKeyState keyboard;
    return keyboard;
}
