// Clavorune Tuning: the settings program of the game.
#include <SDL.h>

#include <cstdio>

#include "platform/Registry.h"
#include "platform/MessageBox.h"
#include "platform/SdlDisplayModes.h"
#include "platform/DataFolder.h"
#include "tuning/TuningApp.h"
#include "tuning/TuningMIDIDevices.h"

int main()
{
    if (!BG_InitGtk()) {
        std::fprintf(stderr, "Clavorune Tuning: there is no display to show the settings on\n");
        return 1;
    }
    // SDL only lists the display modes here; Ctrl+C must still end us.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    BG_Registry registry;
    BG_TuningMIDIDevices devices;
    BG_SdlDisplayModes modes;
    // Its help pages and icon: beside it in the stage, in share/clavorune
    // when installed.
    BG_TuningApp app(registry, devices, modes, ProgramDataFolder("clavorune"));
    app.InitInstance();
    return app.ExitCode();
}
