// The display modes of SDL's first display. Starts SDL's video subsystem
// for as long as it lives, so the settings program can use it on its own.
#pragma once

#include "platform/DisplayInfo.h"

class BG_SdlDisplayModes : public BG_DisplayModeSource {
public:
    BG_SdlDisplayModes();
    ~BG_SdlDisplayModes() override;
    BG_SdlDisplayModes(const BG_SdlDisplayModes&) = delete;
    BG_SdlDisplayModes& operator=(const BG_SdlDisplayModes&) = delete;

    // False when there is no display to ask (SDL's error says why).
    bool Available() const { return mVideo; }

    bool DesktopMode(BG_DisplayMode& mode) override;
    bool ModeAt(u32 index, BG_DisplayMode& mode) override;

private:
    bool mVideo;
};
