// One page of the settings sheet: its initialisation, run when the page is
// first shown, and its OK step, run when the user presses OK on a sheet in
// which the page has been shown. A page never shown writes nothing.
#pragma once

#include "base/Types.h"

class BG_TuningStore;

class BG_TuningPage {
public:
    explicit BG_TuningPage(BG_TuningStore& store) : mStore(store) {}
    virtual ~BG_TuningPage() = default;
    BG_TuningPage(const BG_TuningPage&) = delete;
    BG_TuningPage& operator=(const BG_TuningPage&) = delete;

    // The page's dialog number; its help context is 0x20000 plus it.
    virtual u32 ResourceId() const = 0;
    u32 HelpContextId() const { return 0x20000 + ResourceId(); }
    virtual const char* Title() const = 0;

    // The sheet calls these; both are guarded: a failure is shown in a box
    // owned by the page ("Registry Read Error" or "Registry Write Error")
    // and ends only that step.
    void Show();
    void OK();
    bool Shown() const { return mShown; }

    // The window the page's boxes are kept above (a GtkWindow); may be null.
    void SetOwnerWindow(void* window) { mOwnerWindow = window; }

protected:
    virtual void OnInitDialog() = 0;
    virtual void OnOK() = 0;

    BG_TuningStore& mStore;

private:
    void Guarded(const char* caption, void (BG_TuningPage::*step)());

    bool mShown = false;
    void* mOwnerWindow = nullptr;
};
