// The game program with one difference, for the end-to-end tests only: its
// game divides an integer by zero in its third frame, on the entry thread.
// Never part of the shipped program.
#include <new>

#include "app/Shell.h"
#include "game/ClearScreenGame.h"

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
    return BG_GameMain(
        [](BG_GameHost& host) -> BG_ScreenGame* { return new (std::nothrow) BG_DividingGame(host); }, "");
}
