#include "app/Shell.h"

#include <SDL.h>
#include <GL/gl.h>

#include <unistd.h>

#include <cstring>
#include <exception>
#include <new>

#include "base/Error.h"
#include "app/GLWindow.h"
#include "app/WindowGameHost.h"
#include "platform/Registry.h"
#include "game/ScreenGame.h"
#include "platform/MessageBox.h"
#include "render/OutlineFont.h"
#include "platform/SdlMessageQueue.h"
#include "platform/SignalTranslator.h"
#include "platform/SingleInstance.h"

BG_Shell::BG_Shell(BG_GLWindow& window, BG_MessageQueue& queue, BG_SingleInstance* instance)
    : mWindow(window), mQueue(queue), mInstance(instance)
{
}

u32 BG_Shell::PumpMessage(BG_WindowMessage& message)
{
    if (mInstance != nullptr && mInstance->TakeRaiseRequest()) {
        mWindow.Raise();
    }
    if (!mQueue.TakeMessage(message)) {
        return 1;
    }
    if (message.mType == BG_MessageType::Quit) {
        return 0;
    }
    WindowProc(message);
    return 1;
}

void BG_Shell::WindowProc(const BG_WindowMessage& message)
{
    BG_ScreenGame* game = gCurrentGame.load();
    switch (message.mType) {
    case BG_MessageType::Size:
        mWindow.mWidth = message.mWidth;
        mWindow.mHeight = message.mHeight;
        if (game != nullptr) {
            game->Resize(message.mWidth, message.mHeight);
        }
        break;
    case BG_MessageType::Activate:
        if (mWindow.mFullScreen != 0) {
            mWindow.ShowCursor(message.mWParam == 0);
        }
        // The screen saver stays off while the game has the focus.
        mWindow.HoldScreenSaver(message.mWParam != 0);
        break;
    case BG_MessageType::Close:
        mQueue.PostMessage({BG_MessageType::Quit, 0, 0, 0});
        break;
    case BG_MessageType::ActivateApp:
        if (message.mWParam != 0) {
            // Resumed only after the activation messages have been handled.
            mQueue.PostMessage({BG_MessageType::Resume, 0, 0, 0});
        } else if (game != nullptr) {
            game->SetActive(0);
        }
        break;
    case BG_MessageType::Resume:
        if (game != nullptr) {
            game->SetActive(1);
        }
        break;
    case BG_MessageType::KeyDown:
        if (game != nullptr) {
            game->KeyDown(message.mWParam);
        }
        break;
    case BG_MessageType::KeyUp:
        if (game != nullptr) {
            game->KeyUp(message.mWParam);
        }
        break;
    case BG_MessageType::Show:
        if (game != nullptr) {
            game->SetVisible(message.mWParam);
        }
        break;
    case BG_MessageType::Quit:
    case BG_MessageType::Other:
        break;
    }
}

u32 BG_Shell::RunLoop()
{
    u32 running = 1;
    BG_WindowMessage message;
    while (running != 0) {
        if (PumpMessage(message) == 0) {
            return message.mWParam;
        }
        BG_ScreenGame* game = gCurrentGame.load();
        if (game == nullptr) {
            throw BG_Error("No game to run");
        }
        running = game->Frame();
        if (running != 0) {
            mWindow.PaceFrame();
        }
    }
    return 0;
}

namespace {

// The last resort when even the box fails (most likely for want of memory):
// the caption and the text go to standard error, with nothing allocated.
void WriteLastWords(const char* caption, const char* text) noexcept
{
    for (const char* part : {caption, ": ", text, "\n"}) {
        const std::size_t length = std::strlen(part);
        if (::write(STDERR_FILENO, part, length) != static_cast<ssize_t>(length)) {
            return;
        }
    }
}

void ShowEscapedBox(const char* caption, const char* text) noexcept
{
    try {
        BG_MessageBox(caption, text, BG_BoxIcon::Exclamation);
    } catch (...) {
        WriteLastWords(caption, text);
    }
}

}  // namespace

void BG_ShowEscapedError(std::exception_ptr error, bool closing)
{
    // Every text here exists already: what is shown needs no memory before
    // the box itself, which may not get any.
    try {
        std::rethrow_exception(error);
    } catch (const BG_Error& failure) {
        ShowEscapedBox(closing ? "ERROR AT CLOSING" : "ERROR", failure.c_str());
    } catch (const BG_SEException& fault) {
        ShowEscapedBox(closing ? "C Exception at Closing" : "C Exception", StatusText(fault.Code()));
    } catch (const std::exception& exception) {
        ShowEscapedBox(closing ? "MFC Exception at Closing" : "MFC Exception", ExceptionText(exception));
    } catch (...) {
        ShowEscapedBox(closing ? "ERROR AT CLOSING" : "ERROR", "Unknown exception");
    }
}

void BG_StartGame(BG_ScreenGame* game, BG_Registry& registry)
{
    if (game == nullptr) {
        throw BG_Error("No memory to allocate");
    }
    gCurrentGame.store(game);
    // The piano's notes go to the game from its first activation on;
    // BG_DeleteGame takes them away again after the input has stopped.
    BG_SetMIDINoteReceiver(game);
    game->Initialize();
    registry.Close();
    game->Activate();
}

void BG_CloseGame(BG_Registry& registry)
{
    // A start that failed while reading leaves the store open for reading,
    // which would refuse the opening for writing and lose the settings.
    registry.Close();
    // A store that cannot be written does not stop the closing; what it
    // loses is said once the game is gone.
    std::exception_ptr openError;
    try {
        registry.OpenForWriting();
    } catch (...) {
        registry.mWriteDisabled = 1;
        openError = std::current_exception();
    }
    std::exception_ptr saveError;
    if (BG_ScreenGame* game = gCurrentGame.load(); game != nullptr) {
        // Saved before the game is deleted, so that a refused write is
        // reported; the game is deleted all the same.
        try {
            game->SaveSettings();
            if (openError && game->HasUnsavedSettings()) {
                saveError = openError;
            }
        } catch (...) {
            saveError = std::current_exception();
        }
        // The pointer goes only after the game (and its MIDI input) is gone.
        struct ClearCurrentGame {
            ~ClearCurrentGame() { gCurrentGame.store(nullptr); }
        } clear;
        BG_DeleteGame(game);
    }
    registry.Flush();
    registry.Close();
    if (saveError) {
        std::rethrow_exception(saveError);
    }
}

namespace {

constexpr u32 kExitAfterError = 1;

}  // namespace

u32 BG_RunEntry(BG_EntryParts& parts)
{
    BG_GLWindow& window = parts.mWindow;
    BG_Registry& registry = parts.mRegistry;
    // Outlives the game, which BG_CloseGame deletes.
    BG_WindowGameHost host(window, registry);
    u32 exitCode = 0;

    try {
        BG_InstallSignalTranslator();
        registry.OpenForReading();
        u32 fullScreen = registry.ReadFlag("Full Screen");
        window.SetTitle("Clavorune - Velmora");
        if (registry.ReadFlag("Change Resolution") != 0) {
            i32 mode = static_cast<i32>(registry.ReadNumber("Display Mode"));
            window.Create(fullScreen, 1, mode);
        } else {
            window.Create(fullScreen, 0, -1);
        }
        if (!parts.mIconFile.empty()) {
            window.LoadIcon(parts.mIconFile.c_str());
        }
        registry.mOwnerWindow = &window;
        BG_ShowSplash(window);

        BG_StartGame(parts.mMakeGame(host), registry);

        BG_Shell shell(window, parts.mQueue, parts.mInstance);
        exitCode = shell.RunLoop();
    } catch (...) {
        BG_ShowEscapedError(std::current_exception(), false);
        exitCode = kExitAfterError;
    }

    registry.mOwnerWindow = nullptr;
    // The font's display lists live in the window's context: released while
    // it is still current, so a later window can build the font again.
    gOutlineFont.Clear();
    window.Destroy();
    try {
        BG_CloseGame(registry);
    } catch (...) {
        BG_ShowEscapedError(std::current_exception(), true);
        exitCode = kExitAfterError;
    }
    return exitCode;
}

int BG_GameMain(std::function<BG_ScreenGame*(BG_GameHost&)> makeGame, std::string iconFile)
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
    BG_EntryParts parts{window, registry, queue, &instance, std::move(makeGame), std::move(iconFile)};
    u32 exitCode = BG_RunEntry(parts);
    window.Destroy();
    SDL_Quit();
    return static_cast<int>(exitCode);
}
