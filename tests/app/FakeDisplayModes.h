// A display with a mode table the test writes.
#pragma once

#include <vector>

#include "platform/DisplayInfo.h"
#include "app/DisplaySwitch.h"

class BG_FakeDisplayModes : public BG_DisplayModeSource {
public:
    bool DesktopMode(BG_DisplayMode& mode) override
    {
        mode = mDesktop;
        return true;
    }
    bool ModeAt(u32 index, BG_DisplayMode& mode) override
    {
        ++mQueries;
        if (index >= mModes.size()) {
            return false;
        }
        mode = mModes[index];
        return true;
    }

    BG_DisplayMode mDesktop{1024, 768, 60, 32};
    std::vector<BG_DisplayMode> mModes;
    int mQueries = 0;
};

class BG_FakeSwitcher : public BG_DisplaySwitcher {
public:
    bool SwitchTo(const BG_DisplayInfo& mode, u32 bitsPerPixel) override
    {
        mSwitchedTo.push_back(mode.mModeNumber);
        mBits = bitsPerPixel;
        return mAccept;
    }
    bool mAccept = true;
    std::vector<u32> mSwitchedTo;
    u32 mBits = 0;
};
