#include "game/ClearScreenGame.h"

#include <GL/gl.h>

void BG_ClearScreenGame::Draw()
{
    glClear(GL_COLOR_BUFFER_BIT);
}
