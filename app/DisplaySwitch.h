// Whether the game window switches the display, and to which mode.
#pragma once

#include <optional>

#include "platform/DisplayInfo.h"

// Performs a switch to a full-screen mode; SDL in the program, fakes in tests.
class BG_DisplaySwitcher {
public:
    virtual ~BG_DisplaySwitcher() = default;
    virtual bool SwitchTo(const BG_DisplayInfo& mode, u32 bitsPerPixel) = 0;
};

// The decision of the window's creation: no switch when a stored mode is not
// asked for and the desktop already runs at the wanted depth; otherwise the
// stored position when "Change Resolution" is on, else the wanted-depth mode
// of the desktop's own size. A stored position outside the list is no error.
// The list is built and cleared inside.
std::optional<BG_DisplayInfo> BG_ChooseDisplayMode(BG_DisplayInfoList& list, BG_DisplayModeSource& source,
                                                   u32 changeResolution, i32 modeIndex,
                                                   const BG_DisplayMode& desktop, u32 wantedBitsPerPixel);

// Switches to `mode` and updates `current` on success; a refused mode shows
// the "WARNING" box and leaves `current` as it was. Answers whether the
// display was switched.
bool BG_SwitchDisplay(BG_DisplaySwitcher& switcher, const BG_DisplayInfo& mode, u32 wantedBitsPerPixel,
                      BG_DisplayMode& current);
