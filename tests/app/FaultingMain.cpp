// The game program with one difference, for the end-to-end tests only: its
// game divides an integer by zero in its third frame, on the entry thread.
// Never part of the shipped program.
#include <SDL.h>

#include <new>

#include "app/GLWindow.h"
#include "app/Registry.h"
#include "app/Shell.h"
#include "game/ClearScreenGame.h"
#include "platform/SdlMessageQueue.h"
#include "platform/SingleInstance.h"

namespace {

class BG_DividingGame : public BG_ClearScreenGame {
public:
    using BG_ClearScreenGame::BG_ClearScreenGame;
    u32 Update(u32 elapsedMs) override
    {
        if (++mFrames == 3) {
            volatile u32 zero = 0;
            mQuotient = mFrames / zero;
        }
        return BG_ClearScreenGame::Update(elapsedMs);
    }

private:
    u32 mFrames = 0;
    volatile u32 mQuotient = 0;
};

}  // namespace

int main()
{
    BG_SingleInstance instance;
    if (!instance.Acquire()) {
        return 0;
    }
    BG_Registry registry;
    BG_GLWindow window;
    BG_SdlMessageQueue queue;
    gRegistry = &registry;
    auto makeGame = [](BG_GLWindow* gameWindow) -> BG_ScreenGame* {
        return new (std::nothrow) BG_DividingGame(gameWindow);
    };
    BG_EntryParts parts{window, registry, queue, &instance, makeGame, ""};
    u32 exitCode = BG_RunEntry(parts);
    gRegistry = nullptr;
    window.Destroy();
    SDL_Quit();
    return static_cast<int>(exitCode);
}
