// The game program.
#include <new>

#include "app/Shell.h"
#include "game/ZuveDiradGame.h"

int main()
{
    return BG_GameMain(
        [](BG_GLWindow* window) -> BG_ScreenGame* { return new (std::nothrow) BG_ZuveDiradGame(window); },
        "icons/clavorune-48.png");
}
