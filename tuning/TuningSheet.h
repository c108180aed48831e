// The settings sheet: a modal GTK dialog "Clavorune Tuning" with a notebook
// of the three pages, and OK (the default), Cancel and Help buttons. Each
// page is initialised when it is first shown; OK runs the OK step of every
// page that has been shown, Cancel writes nothing.
#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "tuning/GtkControls.h"
#include "tuning/PageMIDIInput.h"
#include "tuning/PageScreenResolution.h"
#include "tuning/PageSoundAndMIDI.h"

class BG_TuningMIDIDevices;
class BG_TuningStore;

class BG_TuningSheet {
public:
    // Called with the sheet's window and the shown page's help context.
    using HelpHook = std::function<void(GtkWindow* owner, u32 contextId)>;

    BG_TuningSheet(BG_TuningStore& store, BG_TuningMIDIDevices& devices, BG_DisplayModeSource& modes,
                   HelpHook help, const std::filesystem::path& iconFile);
    ~BG_TuningSheet();
    BG_TuningSheet(const BG_TuningSheet&) = delete;
    BG_TuningSheet& operator=(const BG_TuningSheet&) = delete;

    // Shows the sheet and runs it until OK or Cancel; answers true for OK.
    bool DoModal();

    // The steps of DoModal, for a caller that runs GTK's loop itself: show
    // the sheet (the first page is initialised), then end it.
    void Present();
    void End(bool ok);

    GtkWindow* Window() const { return GTK_WINDOW(mDialog); }
    GtkNotebook* Notebook() const { return mNotebook; }
    static constexpr int kPageCount = 3;
    BG_TuningPage& Page(int index) const { return *mPages[index]; }
    GtkWidget* PageWidget(int index) const { return mPageWidgets[index]; }

private:
    GtkWidget* BuildSoundPage();
    GtkWidget* BuildInputPage();
    GtkWidget* BuildScreenPage();
    void AddPage(int index, BG_TuningPage* page, GtkWidget* widget);
    void Help();

    static void OnSwitchPage(GtkNotebook*, GtkWidget*, guint number, gpointer self);
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);

    HelpHook mHelp;
    GtkWidget* mDialog;
    GtkNotebook* mNotebook;
    GtkWidget* mActionButtons[3] = {};
    GtkToggleButton* mHiddenRadio = nullptr;  // holds no visible radio's check

    std::unique_ptr<BG_GtkCombo> mOutput;
    std::unique_ptr<BG_GtkCombo> mOutputPiano;
    std::unique_ptr<BG_GtkCombo> mInput;
    std::unique_ptr<BG_GtkCombo> mTolerance;
    std::unique_ptr<BG_GtkCheck> mCurrentResolution;
    std::unique_ptr<BG_GtkCheck> mChangeResolution;
    std::unique_ptr<BG_GtkCombo> mModes;
    std::unique_ptr<BG_GtkCheck> mFullScreen;

    std::unique_ptr<BG_TuningPage> mPages[kPageCount];
    GtkWidget* mPageWidgets[kPageCount] = {};
};
