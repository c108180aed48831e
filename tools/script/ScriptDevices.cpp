#include "tools/script/ScriptDevices.h"

bool BG_ScriptKeyState::ReadKey(u32 virtualKey)
{
    const bool pressed = mPressed.Take(virtualKey);
    return pressed || Held(virtualKey);
}

void BG_ScriptKeyState::Press(u32 virtualKey)
{
    mHeld.insert(virtualKey);
    mPressed.Press(virtualKey);
}

void BG_ScriptKeyState::Release(u32 virtualKey)
{
    mHeld.erase(virtualKey);
}
