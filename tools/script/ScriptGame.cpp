#include "tools/script/ScriptGame.h"

#include <new>

#include "app/Error.h"
#include "game/ClearScreenGame.h"

namespace {

class ClearScreenScriptGame : public BG_ScriptGame {
public:
    BG_ScreenGame* Make(BG_GLWindow* window) override { return new (std::nothrow) BG_ClearScreenGame(window); }
    void OpenSong(BG_ScreenGame& /*game*/, const std::string& /*path*/) override
    {
        throw BG_Error("BG_ClearScreenGame::OpenSong:\nThis game plays no songs");
    }
    void ReadState(BG_ScreenGame& /*game*/, BG_ScriptGameState& state) override { state = BG_ScriptGameState{}; }
};

}  // namespace

BG_ScriptGame& BG_ProgramScriptGame()
{
    static ClearScreenScriptGame game;
    return game;
}
