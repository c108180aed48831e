#include "tuning/PageScreenResolution.h"

#include "tuning/TuningStore.h"

void BG_PageScreenResolution::OnInitDialog()
{
    u32 change = mStore.ReadFlag("Change Resolution");
    const u32 full = mStore.ReadFlag("Full Screen");

    mDisplayInfoList.BuildDesktopDisplayInfoList(mModeSource);
    for (const BG_DisplayInfo& mode : mDisplayInfoList.Entries()) {
        mControls.mModes.AddString(mode.mDescription);
    }
    const u32 count = mDisplayInfoList.Count();
    if (count > 0) {
        u32 position = mStore.ReadNumber("Display Mode");
        if (position >= count) {
            change = 0;
            position = 0;
        }
        mControls.mModes.SetCurSel(static_cast<i32>(position));
    }

    const bool changeResolution = change == 1 && count > 0;
    mControls.mChangeResolution.SetCheck(changeResolution);
    mControls.mCurrentResolution.SetCheck(!changeResolution);
    mControls.mFullScreen.SetCheck(full == 1);
}

void BG_PageScreenResolution::OnOK()
{
    // Controls that neither the initialisation (stopped by a failed read)
    // nor the user gave a state say nothing about the user's wish: their
    // stored values stay, and only a value that is missing altogether gets
    // the control's plain state.
    if (mControls.mChangeResolution.GetCheck()) {
        const i32 selected = mControls.mModes.GetCurSel();
        if (selected < 0) {
            mStore.WriteFlag("Change Resolution", 0);
        } else {
            mStore.WriteFlag("Change Resolution", 1);
            mStore.WriteNumber("Display Mode", static_cast<u32>(selected));
        }
    } else if (mControls.mCurrentResolution.GetCheck() || !mStore.HasValue("Change Resolution")) {
        mStore.WriteFlag("Change Resolution", 0);
    }
    if (mControls.mFullScreen.WasSet() || !mStore.HasValue("Full Screen")) {
        mStore.WriteFlag("Full Screen", mControls.mFullScreen.GetCheck() ? 1 : 0);
    }
}
