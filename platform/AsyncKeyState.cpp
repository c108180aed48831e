#include "platform/AsyncKeyState.h"

#include <SDL.h>

#include "platform/KeyCodes.h"

bool BG_SdlAsyncKeyState::KeyHeld(u32 virtualKey)
{
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    for (i32 key : BG_SdlKeysOfVirtualKey(virtualKey)) {
        SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
        if (scancode > SDL_SCANCODE_UNKNOWN && scancode < count && held[scancode] != 0) {
            return true;
        }
    }
    return false;
}

BG_AsyncKeyState& BG_SystemAsyncKeyState()
{
    static BG_SdlAsyncKeyState keyboard;
    return keyboard;
}
