// The settings program: opens the settings store for reading and writing,
// reads the MIDI devices, shows the sheet, and flushes and closes the store.
// A failure is shown in one "Clavorune Tuning Error" box and ends the
// program; when the store cannot be opened, the sheet is never shown.
#pragma once

#include <gtk/gtk.h>

#include <filesystem>

#include "base/Types.h"

class BG_Registry;
class BG_TuningMIDIDevices;
class BG_DisplayModeSource;

class BG_TuningApp {
public:
    BG_TuningApp(BG_Registry& registry, BG_TuningMIDIDevices& devices, BG_DisplayModeSource& modes,
                 std::filesystem::path programFolder);

    // Runs the whole program and answers false: no message loop follows.
    bool InitInstance();
    // 0 after the sheet closed, 1 after an error box.
    int ExitCode() const { return mExitCode; }

    // Opens the help page of a context id (a page's, or any other for the
    // general page) in the desktop's browser, above owner.
    void WinHelp(GtkWindow* owner, u32 contextId);

private:
    BG_Registry& mRegistry;
    BG_TuningMIDIDevices& mDevices;
    BG_DisplayModeSource& mModes;
    std::filesystem::path mProgramFolder;
    int mExitCode = 0;
};
