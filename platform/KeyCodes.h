// SDL key codes and the virtual-key codes the game's key handling uses
// (letters 0x41-0x5A, digits 0x30-0x39, F1 0x70, Enter 0x0D, Esc 0x1B, ...).
#pragma once

#include <vector>

#include "base/Types.h"

namespace BG_VK {
constexpr u32 Back = 0x08;
constexpr u32 Tab = 0x09;
constexpr u32 Return = 0x0D;
constexpr u32 Shift = 0x10;
constexpr u32 Control = 0x11;
constexpr u32 Menu = 0x12;  // Alt
constexpr u32 Escape = 0x1B;
constexpr u32 Space = 0x20;
constexpr u32 Prior = 0x21;
constexpr u32 Next = 0x22;
constexpr u32 End = 0x23;
constexpr u32 Home = 0x24;
constexpr u32 Left = 0x25;
constexpr u32 Up = 0x26;
constexpr u32 Right = 0x27;
constexpr u32 Down = 0x28;
constexpr u32 F1 = 0x70;
constexpr u32 F10 = 0x79;
}  // namespace BG_VK

// The virtual-key code of an SDL key code, 0 for keys the game has no code for.
u32 BG_VirtualKeyFromSdl(i32 sdlKey);

// The SDL key codes that give a virtual-key code (both Ctrl keys for Ctrl, ...).
std::vector<i32> BG_SdlKeysOfVirtualKey(u32 virtualKey);

// Keys that the desktop keeps for itself: anything with Alt held, and F10.
bool BG_IsSystemKey(i32 sdlKey, u32 sdlModifiers);
