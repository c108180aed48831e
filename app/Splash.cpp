// The splash: SDL cannot show a second window without taking the focus from
// the game's, so the splash is drawn into the game window itself and stays
// there while the game loads.
#include <GL/gl.h>

#include "app/GLWindow.h"
#include "app/Shell.h"
#include "render/DrawingSpace.h"
#include "render/OutlineFont.h"
#include "render/StringImage.h"

namespace {

void Text(const char* text, float x, float y, float capitalHeight, float red, float green, float blue)
{
    BG_StringImage image;
    image.SetCapitalHeight(capitalHeight);
    image.SetWidth(image.mHeight);
    image.SetPosition(x, y);
    image.SetColor(red, green, blue);
    image = text;
    image.Draw();
}

void Panel(float halfWidth, float halfHeight)
{
    glColor3f(0.93f, 0.94f, 0.97f);
    glRectf(-halfWidth, -halfHeight, halfWidth, halfHeight);
    glColor3f(0.35f, 0.38f, 0.55f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-halfWidth, -halfHeight);
    glVertex2f(halfWidth, -halfHeight);
    glVertex2f(halfWidth, halfHeight);
    glVertex2f(-halfWidth, halfHeight);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
}

}  // namespace

void BG_DrawSplash(u32 width, u32 height)
{
    int w = width > 0 ? static_cast<int>(width) : 1;
    int h = height > 0 ? static_cast<int>(height) : 1;
    BG_SetDrawingSpace(w, h);
    BG_SetDrawingState();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // The loading resources build the font for good; the splash borrows it.
    gOutlineFont.Build("Courier New");
    struct ClearFont {
        ~ClearFont() { gOutlineFont.Clear(); }
    } clearFont;

    Panel(0.2f, 0.165f);
    Text("CLAVORUNE", -0.02f, 0.075f, 0.045f, 0.10f, 0.15f, 0.45f);
    Text("2", 0.155f, 0.09f, 0.03f, 0.75f, 0.20f, 0.15f);
    Text("Velmora", 0.0f, -0.01f, 0.03f, 0.10f, 0.15f, 0.45f);
    Text("2.16.7", 0.0f, -0.10f, 0.018f, 0.25f, 0.25f, 0.25f);
}

void BG_ShowSplash(BG_GLWindow& window)
{
    if (window.mRC == nullptr) {
        return;
    }
    BG_DrawSplash(window.mWidth, window.mHeight);
    window.SwapBuffers();
}
