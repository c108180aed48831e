// The display modes the game can switch to, as one ordered list. The game
// window and the settings program build the list the same way, so that a
// stored "Display Mode" position means the same mode in both.
#pragma once

#include <list>
#include <string>

#include "base/Types.h"

// One mode as the system reports it.
struct BG_DisplayMode {
    u32 mWidth = 0;
    u32 mHeight = 0;
    u32 mFrequency = 0;     // Hz; 0 or 1 means the hardware default
    u32 mBitsPerPixel = 0;
};

// Where the modes come from: SDL in the programs, fakes in tests.
class BG_DisplayModeSource {
public:
    virtual ~BG_DisplayModeSource() = default;
    // The mode the desktop runs in now; false when the system cannot tell.
    virtual bool DesktopMode(BG_DisplayMode& mode) = 0;
    // The system's mode number `index`; false past the last one.
    virtual bool ModeAt(u32 index, BG_DisplayMode& mode) = 0;
};

class BG_DisplayInfo {
public:
    BG_DisplayInfo(const BG_DisplayMode& mode, u32 modeNumber);

    u32 mModeWidth;
    u32 mModeHeight;
    u32 mFrequency;
    std::string mDescription;  // "800 x 600" or "800 x 600, 75 Hz"
    u32 mModeNumber;           // the system's number in its own enumeration
};

// Modes of one colour depth, ordered by width, then height; modes of equal
// size keep the system's order.
class BG_DisplayInfoList {
public:
    void BuildDisplayInfoList(BG_DisplayModeSource& source, u32 wantedBitsPerPixel);
    // The list the game window chooses from: the modes of the desktop's own
    // depth (X11 and Wayland cannot switch colour depth). The settings
    // program shows this one, so that a stored position means the same mode.
    // Empty when the desktop cannot be asked.
    void BuildDesktopDisplayInfoList(BG_DisplayModeSource& source);
    void ClearDisplayInfoList();

    // Raises "Empty display info list" on an empty list; a position out of
    // range gives null.
    const BG_DisplayInfo* DisplayInfoAt(i32 position) const;
    // The last entry of that size, or null.
    const BG_DisplayInfo* FindDisplayInfo(u32 width, u32 height) const;

    u32 Count() const { return static_cast<u32>(mDisplayInfoList.size()); }
    const std::list<BG_DisplayInfo>& Entries() const { return mDisplayInfoList; }

private:
    void Insert(BG_DisplayInfo info);

    std::list<BG_DisplayInfo> mDisplayInfoList;
};
