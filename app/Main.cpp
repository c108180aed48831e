// The game program.
#include <SDL.h>

#include <new>

#include "app/GLWindow.h"
#include "app/Registry.h"
#include "app/Shell.h"
#include "game/ClearScreenGame.h"
#include "platform/SdlMessageQueue.h"
#include "platform/SingleInstance.h"

int main()
{
    // A second start only brings the running game to the front, before it
    // touches the settings or the display.
    BG_SingleInstance instance;
    if (!instance.Acquire()) {
        return 0;
    }

    BG_Registry registry;
    BG_GLWindow window;
    BG_SdlMessageQueue queue;
    gRegistry = &registry;

    auto makeGame = [](BG_GLWindow* gameWindow) -> BG_ScreenGame* {
        return new (std::nothrow) BG_ClearScreenGame(gameWindow);
    };
    BG_EntryParts parts{window, registry, queue, &instance, makeGame, "icons/clavorune-48.png"};
    u32 exitCode = BG_RunEntry(parts);

    gRegistry = nullptr;
    window.Destroy();
    SDL_Quit();
    return static_cast<int>(exitCode);
}
