#include "time/TimeWatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "render/DrawRecord.h"

BG_TimeWatch::BG_TimeWatch() { Update(); }

void BG_TimeWatch::Start()
{
    SetTime(0);
    Update();
    SetStop(1);
}

u32 BG_TimeWatch::Update()
{
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%lu", static_cast<unsigned long>(std::min<u32>(mTime, 999000) / 1000));
    mText = seconds;
    return 1;
}

void BG_TimeWatch::SetPosition(float x, float y)
{
    BG_ColorObject::SetPosition(x, y);
    PlaceText();
}

void BG_TimeWatch::SetWidth(float w)
{
    BG_ColorObject::SetWidth(w);
    mText.SetWidth(0.25f * mWidth);
    PlaceText();
}

void BG_TimeWatch::SetHeight(float h)
{
    BG_ColorObject::SetHeight(h);
    mText.SetCapitalHeight(0.9f * mHeight);
    PlaceText();
}

// The base line of the digits stands 0.05 of the height above the bottom.
void BG_TimeWatch::PlaceText()
{
    mText.SetPosition(mX + 0.5f * mWidth, mY + 0.05f * mHeight + 0.5f * mText.mHeight);
}

void BG_TimeWatch::Draw()
{
    glColor3f(mRed, mGreen, mBlue);
    TranslateView();
    BG_RecordedShape box;
    box.Begin(GL_TRIANGLE_STRIP);
    box.Vertex(mWidth, mHeight);
    box.Vertex(0.0f, mHeight);
    box.Vertex(mWidth, 0.0f);
    box.Vertex(0.0f, 0.0f);
    box.End();
    RestoreView();
    glColor3f(1.0f, 1.0f, 1.0f);
    mText.Draw();
}
