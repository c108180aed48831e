#include "render/DrawingSpace.h"

#include <GL/gl.h>

float BG_HalfHeight(int pixelWidth, int pixelHeight)
{
    if (pixelWidth <= 0) return 0.375f;
    return 0.5f * static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth);
}

void BG_SetDrawingSpace(int pixelWidth, int pixelHeight)
{
    const double halfHeight = BG_HalfHeight(pixelWidth, pixelHeight);
    glViewport(0, 0, pixelWidth, pixelHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 0.5, -halfHeight, halfHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void BG_SetDrawingState()
{
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
