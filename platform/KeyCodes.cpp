#include "platform/KeyCodes.h"

#include <SDL.h>

#include <utility>

namespace {

// Keys outside the letter, digit and function-key runs.
constexpr std::pair<SDL_Keycode, u32> kSingleKeys[] = {
    {SDLK_BACKSPACE, BG_VK::Back},  {SDLK_TAB, BG_VK::Tab},       {SDLK_RETURN, BG_VK::Return},
    {SDLK_KP_ENTER, BG_VK::Return}, {SDLK_LSHIFT, BG_VK::Shift},  {SDLK_RSHIFT, BG_VK::Shift},
    {SDLK_LCTRL, BG_VK::Control},   {SDLK_RCTRL, BG_VK::Control}, {SDLK_LALT, BG_VK::Menu},
    {SDLK_RALT, BG_VK::Menu},       {SDLK_PAUSE, 0x13},           {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, BG_VK::Escape},   {SDLK_SPACE, BG_VK::Space},   {SDLK_PAGEUP, BG_VK::Prior},
    {SDLK_PAGEDOWN, BG_VK::Next},   {SDLK_END, BG_VK::End},       {SDLK_HOME, BG_VK::Home},
    {SDLK_LEFT, BG_VK::Left},       {SDLK_UP, BG_VK::Up},         {SDLK_RIGHT, BG_VK::Right},
    {SDLK_DOWN, BG_VK::Down},       {SDLK_PRINTSCREEN, 0x2C},     {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},            {SDLK_KP_0, 0x60},            {SDLK_KP_1, 0x61},
    {SDLK_KP_2, 0x62},              {SDLK_KP_3, 0x63},            {SDLK_KP_4, 0x64},
    {SDLK_KP_5, 0x65},              {SDLK_KP_6, 0x66},            {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},              {SDLK_KP_9, 0x69},            {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},           {SDLK_KP_MINUS, 0x6D},        {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},         {SDLK_SEMICOLON, 0xBA},       {SDLK_EQUALS, 0xBB},
    {SDLK_COMMA, 0xBC},             {SDLK_MINUS, 0xBD},           {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},             {SDLK_BACKQUOTE, 0xC0},       {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC},         {SDLK_RIGHTBRACKET, 0xDD},
};

}  // namespace

u32 BG_VirtualKeyFromSdl(i32 sdlKey)
{
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        return 0x41 + static_cast<u32>(sdlKey - SDLK_a);
    }
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
        return 0x30 + static_cast<u32>(sdlKey - SDLK_0);
    }
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        return BG_VK::F1 + static_cast<u32>(sdlKey - SDLK_F1);
    }
    if (sdlKey == SDLK_QUOTE) {
        return 0xDE;
    }
    for (const auto& [key, virtualKey] : kSingleKeys) {
        if (key == sdlKey) {
            return virtualKey;
        }
    }
    return 0;
}

std::vector<i32> BG_SdlKeysOfVirtualKey(u32 virtualKey)
{
    std::vector<i32> keys;
    if (virtualKey >= 0x41 && virtualKey <= 0x5A) {
        keys.push_back(SDLK_a + static_cast<i32>(virtualKey - 0x41));
    } else if (virtualKey >= 0x30 && virtualKey <= 0x39) {
        keys.push_back(SDLK_0 + static_cast<i32>(virtualKey - 0x30));
    } else if (virtualKey >= BG_VK::F1 && virtualKey <= BG_VK::F1 + 11) {
        keys.push_back(SDLK_F1 + static_cast<i32>(virtualKey - BG_VK::F1));
    } else if (virtualKey == 0xDE) {
        keys.push_back(SDLK_QUOTE);
    } else {
        for (const auto& [key, code] : kSingleKeys) {
            if (code == virtualKey) {
                keys.push_back(key);
            }
        }
    }
    return keys;
}

bool BG_IsSystemKey(i32 sdlKey, u32 sdlModifiers)
{
    return (sdlModifiers & KMOD_ALT) != 0 || sdlKey == SDLK_F10;
}
