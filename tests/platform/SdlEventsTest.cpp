#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/AsyncKeyState.h"
#include "platform/KeyCodes.h"
#include "platform/SdlMessageQueue.h"

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

TEST(KeyCodes, SdlKeysGiveTheGamesVirtualKeys)
{
    const std::pair<SDL_Keycode, u32> cases[] = {
        {SDLK_a, 0x41},      {SDLK_x, 0x58},      {SDLK_z, 0x5A},     {SDLK_0, 0x30},    {SDLK_9, 0x39},
        {SDLK_F1, 0x70},     {SDLK_F12, 0x7B},    {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D},
        {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20},  {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},
        {SDLK_END, 0x23},    {SDLK_HOME, 0x24},   {SDLK_LEFT, 0x25},  {SDLK_UP, 0x26},   {SDLK_RIGHT, 0x27},
        {SDLK_DOWN, 0x28},   {SDLK_LCTRL, 0x11},  {SDLK_RCTRL, 0x11}, {SDLK_LSHIFT, 0x10},
        {SDLK_PAGEUP, 0x21}, {SDLK_PAGEDOWN, 0x22}, {SDLK_QUOTE, 0xDE}, {SDLK_KP_5, 0x65},
        {SDLK_AUDIOPLAY, 0}, {SDLK_UNKNOWN, 0},
    };
    for (const auto& [key, virtualKey] : cases) {
        EXPECT_EQ(BG_VirtualKeyFromSdl(key), virtualKey) << SDL_GetKeyName(key);
        if (virtualKey != 0) {
            std::vector<i32> back = BG_SdlKeysOfVirtualKey(virtualKey);
            EXPECT_NE(std::find(back.begin(), back.end(), key), back.end()) << SDL_GetKeyName(key);
        }
    }
    EXPECT_EQ(BG_SdlKeysOfVirtualKey(0x11).size(), 2u);  // both Ctrl keys
}

class MessageTranslation : public ::testing::Test {
protected:
    BG_SdlMessageQueue mQueue;
};

TEST_F(MessageTranslation, KeysBecomeKeyMessagesExceptSystemKeys)
{
    auto down = mQueue.Translate(KeyEvent(SDL_KEYDOWN, SDLK_x, KMOD_LCTRL));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].mType, BG_MessageType::KeyDown);
    EXPECT_EQ(down[0].mWParam, 0x58u);
    auto up = mQueue.Translate(KeyEvent(SDL_KEYUP, SDLK_F1));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].mType, BG_MessageType::KeyUp);
    EXPECT_EQ(up[0].mWParam, 0x70u);

    // Alt combinations and F10 belong to the desktop; unknown keys are nothing.
    for (const SDL_Event& event : {KeyEvent(SDL_KEYDOWN, SDLK_x, KMOD_LALT), KeyEvent(SDL_KEYDOWN, SDLK_F10),
                                   KeyEvent(SDL_KEYUP, SDLK_TAB, KMOD_RALT), KeyEvent(SDL_KEYDOWN, SDLK_AUDIOPLAY)}) {
        auto messages = mQueue.Translate(event);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].mType, BG_MessageType::Other);
    }
}

TEST_F(MessageTranslation, FocusChangesActivateTheApplicationAndTheWindow)
{
    auto gained = mQueue.Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_EQ(gained.size(), 2u);
    EXPECT_EQ(gained[0].mType, BG_MessageType::ActivateApp);
    EXPECT_EQ(gained[0].mWParam, 1u);
    EXPECT_EQ(gained[1].mType, BG_MessageType::Activate);
    EXPECT_EQ(gained[1].mWParam, 1u);
    auto lost = mQueue.Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].mWParam, 0u);
    EXPECT_EQ(lost[1].mWParam, 0u);
}

TEST_F(MessageTranslation, HidingAndMinimisingHideTheWindowAndEveryWayBackShowsIt)
{
    const std::pair<Uint8, u32> cases[] = {
        {SDL_WINDOWEVENT_HIDDEN, 0},   {SDL_WINDOWEVENT_MINIMIZED, 0}, {SDL_WINDOWEVENT_SHOWN, 1},
        {SDL_WINDOWEVENT_RESTORED, 1}, {SDL_WINDOWEVENT_MAXIMIZED, 1}, {SDL_WINDOWEVENT_EXPOSED, 1},
    };
    for (const auto& [event, shown] : cases) {
        const auto messages = mQueue.Translate(WindowEvent(event));
        ASSERT_EQ(messages.size(), 1u) << int(event);
        EXPECT_EQ(messages[0].mType, BG_MessageType::Show) << int(event);
        EXPECT_EQ(messages[0].mWParam, shown) << int(event);
    }
}

TEST_F(MessageTranslation, CloseQuitAndSize)
{
    EXPECT_EQ(mQueue.Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE))[0].mType, BG_MessageType::Close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;  // also what SIGINT and SIGTERM become
    EXPECT_EQ(mQueue.Translate(quit)[0].mType, BG_MessageType::Close);
    auto size = mQueue.Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 500));
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].mType, BG_MessageType::Size);
    EXPECT_EQ(size[0].mWidth, 1000u);
    EXPECT_EQ(size[0].mHeight, 500u);
}

// SDL's event queue without a display.
class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

TEST_F(SdlEvents, PostedResumeAndQuitComeBackThroughTheQueueInOrder)
{
    BG_SdlMessageQueue queue;
    BG_WindowMessage message;
    while (queue.TakeMessage(message)) {
    }
    queue.PostMessage({BG_MessageType::Resume, 0, 0, 0});
    queue.PostMessage({BG_MessageType::Quit, 3, 0, 0});
    ASSERT_TRUE(queue.TakeMessage(message));
    EXPECT_EQ(message.mType, BG_MessageType::Resume);
    ASSERT_TRUE(queue.TakeMessage(message));
    EXPECT_EQ(message.mType, BG_MessageType::Quit);
    EXPECT_EQ(message.mWParam, 3u);
    EXPECT_FALSE(queue.TakeMessage(message));
}

TEST_F(SdlEvents, FocusIsTwoMessagesOnePerCallAndMeaninglessEventsArePassedOver)
{
    BG_SdlMessageQueue queue;
    SDL_Event focus = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_Event altKey = KeyEvent(SDL_KEYDOWN, SDLK_TAB, KMOD_LALT);
    SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_a);
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(SDL_PushEvent(&motion), 1);
    }
    ASSERT_EQ(SDL_PushEvent(&altKey), 1);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    BG_WindowMessage message;
    std::vector<BG_MessageType> types;
    while (queue.TakeMessage(message)) {
        types.push_back(message.mType);
    }
    std::vector<BG_MessageType> expected = {BG_MessageType::ActivateApp, BG_MessageType::Activate,
                                            BG_MessageType::KeyDown};
    EXPECT_EQ(types, expected);
}

TEST_F(SdlEvents, KeyEventsPushedByAProgramHoldNoKey)
{
    // The held state is the keyboard's own: events that only pass through
    // the queue (as key messages do to the game) do not hold a key, and
    // codes without an SDL key are never held.
    BG_SdlAsyncKeyState keys;
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDLK_f);
    SDL_PushEvent(&down);
    SDL_PumpEvents();
    EXPECT_FALSE(keys.KeyHeld(0x46));
    EXPECT_FALSE(keys.KeyHeld(0));
    EXPECT_FALSE(keys.KeyHeld(4096));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
