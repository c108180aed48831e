// The "results" drawing: result columns as the game shows them, upright and
// lying, full and overfull, with the newest result half faded in.
#include <GL/gl.h>

#include <string>

#include "play/ResultColumn.h"
#include "tools/snapshot/Drawings.h"

namespace {

void DrawColumn(float x, float y, float width, float height, u32 vertical, u32 maxShow, u32 results, u32 fadeMs)
{
    BG_ResultColumn column;
    column.Load("result", 2);
    column.SetMaxShowResult(maxShow);
    column.SetVertical(vertical);
    column.SetPosition(x, y);
    column.SetSize(width, height);
    for (u32 i = 0; i < results; ++i) {
        column.AddResult(i % 3 == 2 ? 3 : 2, "");
    }
    column.RunInterval(fadeMs);
    column.Draw();
}

void DrawResults(int pixelWidth, int pixelHeight)
{
    const float top = 0.5f * static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const float height = 2.0f * top - 0.1f;
    // 15 places: 15 results, then 16 (the last one counted, not shown),
    // then 7 with the newest half way in.
    DrawColumn(-0.48f, -top + 0.05f, 0.05f, height, 1, 15, 15, 300);
    DrawColumn(-0.38f, -top + 0.05f, 0.05f, height, 1, 15, 16, 300);
    DrawColumn(-0.28f, -top + 0.05f, 0.05f, height, 1, 15, 7, 150);
    // A column of one place, and a lying column of 10 places.
    DrawColumn(-0.15f, -top + 0.05f, 0.08f, 0.08f, 1, 1, 3, 300);
    DrawColumn(-0.05f, 0.0f, 0.5f, 0.05f, 0, 10, 10, 300);
}

const bool gResultsRegistered = BG_RegisterSnapshotDrawing(
    "results", "result columns: full, overfull, fading, one place, lying", DrawResults);

}  // namespace
