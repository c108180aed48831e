#include "app/WindowGameHost.h"

#include "app/GLWindow.h"
#include "platform/AsyncKeyState.h"
#include "time/Clock.h"

u32 BG_WindowGameHost::DrawableWidth() const
{
    return mWindow.mWidth;
}

u32 BG_WindowGameHost::DrawableHeight() const
{
    return mWindow.mHeight;
}

void BG_WindowGameHost::SwapBuffers()
{
    mWindow.SwapBuffers();
}

void BG_WindowGameHost::ShowMessage(const std::string& caption, const std::string& text, BG_BoxIcon icon)
{
    BG_MessageBox(caption, text, icon);
}

BG_CounterSource& BG_WindowGameHost::FrameClockSource()
{
    return BG_SteadyCounter();
}

BG_AsyncKeyState& BG_WindowGameHost::Keys()
{
    return BG_SystemAsyncKeyState();
}

bool BG_WindowGameHost::KeepsLastFrame() const
{
    return mWindow.KeepsLastFrame();
}
