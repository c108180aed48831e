#include "tuning/TuningPage.h"

#include <exception>

#include "base/Error.h"
#include "platform/MessageBox.h"

void BG_TuningPage::Show()
{
    if (mShown) {
        return;
    }
    mShown = true;
    Guarded("Registry Read Error", &BG_TuningPage::OnInitDialog);
}

void BG_TuningPage::OK()
{
    if (mShown) {
        Guarded("Registry Write Error", &BG_TuningPage::OnOK);
    }
}

void BG_TuningPage::Guarded(const char* caption, void (BG_TuningPage::*step)())
{
    try {
        (this->*step)();
    } catch (const BG_Error& error) {
        BG_MessageBox(caption, error, BG_BoxIcon::Information, mOwnerWindow);
    } catch (...) {
        BG_MessageBox(caption, "Uknown error", BG_BoxIcon::Information, mOwnerWindow);
    }
}
