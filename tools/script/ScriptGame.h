// What the driver needs of the game it drives beyond the screen game's
// contract: making it, opening a song as the library would, and reading the
// state it reports.
#pragma once

#include <string>

#include "tools/script/ScriptState.h"

class BG_GameHost;
class BG_ScreenGame;

class BG_ScriptGame {
public:
    virtual ~BG_ScriptGame() = default;
    // A new game on that host, or nullptr without memory.
    virtual BG_ScreenGame* Make(BG_GameHost& host) = 0;
    // Opens the song file as choosing it in the library does. Raises BG_Error
    // when this game opens no songs.
    virtual void OpenSong(BG_ScreenGame& game, const std::string& path) = 0;
    virtual void ReadState(BG_ScreenGame& game, BG_ScriptGameState& state) = 0;
};

// The game the program runs.
BG_ScriptGame& BG_ProgramScriptGame();
