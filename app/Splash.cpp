// The splash: SDL cannot show a second window without taking the focus from
// the game's, so the splash texts are drawn into the game window itself and
// stay there while the game loads.
#include <GL/gl.h>

#include "app/GLWindow.h"
#include "app/Shell.h"

namespace {

// What the splash says.
[[maybe_unused]] constexpr const char* kSplashProduct = "CLAVORUNE";
[[maybe_unused]] constexpr const char* kSplashMajorVersion = "2";
[[maybe_unused]] constexpr const char* kSplashSubtitle = "Velmora";
[[maybe_unused]] constexpr const char* kSplashVersion = "2.16.7";

}  // namespace

void BG_ShowSplash(BG_GLWindow& window)
{
    if (window.mRC == nullptr) {
        return;
    }
    glViewport(0, 0, static_cast<GLsizei>(window.mWidth), static_cast<GLsizei>(window.mHeight));
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The texts are drawn here once the outline font is part of the program.
    window.SwapBuffers();
}
