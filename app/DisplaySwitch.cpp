#include "app/DisplaySwitch.h"

#include "platform/MessageBox.h"

std::optional<BG_DisplayInfo> BG_ChooseDisplayMode(BG_DisplayInfoList& list, BG_DisplayModeSource& source,
                                                   u32 changeResolution, i32 modeIndex,
                                                   const BG_DisplayMode& desktop, u32 wantedBitsPerPixel)
{
    if (changeResolution != 1 && desktop.mBitsPerPixel == wantedBitsPerPixel) {
        return std::nullopt;
    }
    struct ClearOnExit {
        BG_DisplayInfoList& mList;
        ~ClearOnExit() { mList.ClearDisplayInfoList(); }
    } clear{list};

    list.BuildDisplayInfoList(source, wantedBitsPerPixel);
    const BG_DisplayInfo* mode = nullptr;
    if (changeResolution != 0) {
        mode = list.DisplayInfoAt(modeIndex);
    }
    if (mode == nullptr) {
        if (desktop.mBitsPerPixel == wantedBitsPerPixel) {
            return std::nullopt;
        }
        mode = list.FindDisplayInfo(desktop.mWidth, desktop.mHeight);
        if (mode == nullptr) {
            return std::nullopt;
        }
    }
    return *mode;
}

bool BG_SwitchDisplay(BG_DisplaySwitcher& switcher, const BG_DisplayInfo& mode, u32 wantedBitsPerPixel,
                      BG_DisplayMode& current)
{
    if (!switcher.SwitchTo(mode, wantedBitsPerPixel)) {
        BG_MessageBox("WARNING", "Failure to set display to 16 bit color", BG_BoxIcon::Stop);
        return false;
    }
    current.mWidth = mode.mModeWidth;
    current.mHeight = mode.mModeHeight;
    current.mFrequency = mode.mFrequency;
    current.mBitsPerPixel = wantedBitsPerPixel;
    return true;
}
