// The game program's entry: start-up in a fixed order, the frame loop that
// takes at most one window message per frame, the window procedure, and the
// orderly shut-down with its two layers of last-resort error reporting.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "base/Types.h"
#include "platform/WindowMessage.h"

class BG_GameHost;
class BG_GLWindow;
class BG_Registry;
class BG_ScreenGame;
class BG_SingleInstance;

// The loop and the window procedure over one window and one message queue.
class BG_Shell {
public:
    BG_Shell(BG_GLWindow& window, BG_MessageQueue& queue, BG_SingleInstance* instance = nullptr);

    // Takes at most one message without waiting. 0: it was the quit message
    // (left in `message`); 1 otherwise, after dispatching it.
    u32 PumpMessage(BG_WindowMessage& message);
    void WindowProc(const BG_WindowMessage& message);
    // Until a frame answers 0 (exit code 0) or the quit message comes (its
    // code). Raises "No game to run" when there is no current game.
    u32 RunLoop();

private:
    BG_GLWindow& mWindow;
    BG_MessageQueue& mQueue;
    BG_SingleInstance* mInstance;
};

// What the entry routine runs on.
struct BG_EntryParts {
    BG_GLWindow& mWindow;
    BG_Registry& mRegistry;
    BG_MessageQueue& mQueue;
    BG_SingleInstance* mInstance = nullptr;
    // Makes the game on its host (the window and the store above).
    std::function<BG_ScreenGame*(BG_GameHost&)> mMakeGame;
    std::string mIconFile;  // loaded when it exists
};

// From the made game to the running one: it becomes the current game and
// the receiver of the piano's notes, is initialised, the store is closed and
// the game activated. Raises what fails (a null game: "No memory to allocate").
void BG_StartGame(BG_ScreenGame* game, BG_Registry& registry);
// The closing after the window is gone: the store opened for writing (a
// refused opening disables the writes), the current game's settings saved
// (SaveSettings) and the game deleted, the store flushed and closed. Raises
// what failed; the current game is gone anyway.
void BG_CloseGame(BG_Registry& registry);
// One box for whatever escaped; `closing` picks the captions of the shut-down.
void BG_ShowEscapedError(std::exception_ptr error, bool closing);

// Start-up (from installing the signal translator on), the loop and the
// shut-down. Every error is shown in one box. Answers the exit code: the
// loop's, or 1 when an error was shown.
u32 BG_RunEntry(BG_EntryParts& parts);

// The whole game program around one game: the single-instance check, then
// the entry routine on the process's window, settings store and SDL queue.
// Answers the process's exit code.
int BG_GameMain(std::function<BG_ScreenGame*(BG_GameHost&)> makeGame, std::string iconFile);

// The splash ("CLAVORUNE" "2", "Velmora", "2.16.7"), drawn into the game
// window and shown while the game loads.
void BG_ShowSplash(BG_GLWindow& window);
// Draws it into the current context's back buffer of that pixel size.
void BG_DrawSplash(u32 width, u32 height);
