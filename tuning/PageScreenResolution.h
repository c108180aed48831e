// "Screen Mode": whether the game switches the display to a stored mode
// ("Change Resolution", "Display Mode") and whether it fills the screen
// ("Full Screen"). The modes are the game's own list, so that a stored
// position means the same mode in both programs.
#pragma once

#include "platform/DisplayInfo.h"
#include "tuning/TuningControls.h"
#include "tuning/TuningPage.h"

struct BG_ScreenModeControls {
    BG_CheckControl& mCurrentResolution;  // 1004, "Use current screen resolution "
    BG_CheckControl& mChangeResolution;   // 1005, same radio group
    BG_ComboControl& mModes;              // 1006
    BG_CheckControl& mFullScreen;         // 1010
};

class BG_PageScreenResolution : public BG_TuningPage {
public:
    BG_PageScreenResolution(BG_TuningStore& store, BG_DisplayModeSource& modes, BG_ScreenModeControls controls)
        : BG_TuningPage(store), mModeSource(modes), mControls(controls)
    {
    }

    u32 ResourceId() const override { return 130; }
    const char* Title() const override { return "Screen Mode"; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    BG_DisplayModeSource& mModeSource;
    BG_ScreenModeControls mControls;
    BG_DisplayInfoList mDisplayInfoList;
};
