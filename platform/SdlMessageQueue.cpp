#include "platform/SdlMessageQueue.h"

#include <SDL.h>

#include "platform/KeyCodes.h"

BG_SdlMessageQueue::BG_SdlMessageQueue()
{
    Uint32 first = SDL_RegisterEvents(2);
    mResumeEvent = first;
    mQuitEvent = first == static_cast<Uint32>(-1) ? first : first + 1;
}

std::deque<BG_WindowMessage> BG_SdlMessageQueue::Translate(const SDL_Event& event) const
{
    std::deque<BG_WindowMessage> messages;
    BG_WindowMessage message;
    switch (event.type) {
    case SDL_QUIT:
        message.mType = BG_MessageType::Close;
        messages.push_back(message);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int width = event.window.data1;
            int height = event.window.data2;
            if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
                SDL_GL_GetDrawableSize(window, &width, &height);
            }
            message.mType = BG_MessageType::Size;
            message.mWidth = width > 0 ? static_cast<u32>(width) : 0;
            message.mHeight = height > 0 ? static_cast<u32>(height) : 0;
            messages.push_back(message);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            u32 gained = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
            messages.push_back({BG_MessageType::ActivateApp, gained, 0, 0});
            messages.push_back({BG_MessageType::Activate, gained, 0, 0});
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            message.mType = BG_MessageType::Close;
            messages.push_back(message);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED: {
            u32 shown = event.window.event == SDL_WINDOWEVENT_HIDDEN || event.window.event == SDL_WINDOWEVENT_MINIMIZED
                            ? 0
                            : 1;
            // The window's own state where there is one: "restored" also
            // means no longer maximised, which a minimised window can be.
            if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
                shown = (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0 ? 0 : 1;
            }
            messages.push_back({BG_MessageType::Show, shown, 0, 0});
            break;
        }
        default:
            messages.push_back(message);
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        u32 virtualKey = BG_VirtualKeyFromSdl(event.key.keysym.sym);
        if (virtualKey != 0 && !BG_IsSystemKey(event.key.keysym.sym, event.key.keysym.mod)) {
            message.mType = event.type == SDL_KEYDOWN ? BG_MessageType::KeyDown : BG_MessageType::KeyUp;
            message.mWParam = virtualKey;
        }
        messages.push_back(message);
        break;
    }
    default:
        if (event.type == mResumeEvent) {
            message.mType = BG_MessageType::Resume;
        } else if (event.type == mQuitEvent) {
            message.mType = BG_MessageType::Quit;
            message.mWParam = static_cast<u32>(event.user.code);
        }
        messages.push_back(message);
        break;
    }
    return messages;
}

bool BG_SdlMessageQueue::TakeMessage(BG_WindowMessage& message)
{
    // Events that mean nothing to the window procedure (mouse motion, text
    // input, ...) are passed over: SDL does not coalesce them the way the
    // desktop coalesces pointer moves, and at one message per frame a moving
    // mouse would otherwise delay every key press behind a growing backlog.
    SDL_Event event;
    while (mPending.empty() && SDL_PollEvent(&event) != 0) {
        for (const BG_WindowMessage& translated : Translate(event)) {
            if (translated.mType != BG_MessageType::Other) {
                mPending.push_back(translated);
            }
        }
    }
    if (mPending.empty()) {
        return false;
    }
    message = mPending.front();
    mPending.pop_front();
    return true;
}

void BG_SdlMessageQueue::PostMessage(const BG_WindowMessage& message)
{
    if (message.mType == BG_MessageType::Resume || message.mType == BG_MessageType::Quit) {
        SDL_Event event{};
        event.type = message.mType == BG_MessageType::Resume ? mResumeEvent : mQuitEvent;
        event.user.code = static_cast<Sint32>(message.mWParam);
        if (event.type != static_cast<Uint32>(-1) && SDL_PushEvent(&event) == 1) {
            return;
        }
    }
    // No SDL queue to go through (or no room in it): the message still arrives.
    mPending.push_back(message);
}
