#include "render/StringHelp.h"

#include <GL/gl.h>

#include <new>

#include "base/Error.h"
#include "render/DrawRecord.h"

BG_StringHelp::BG_StringHelp()
{
    SetSize(0.5f, 0.3f);
    SetColor(1.0f, 0.9f, 0.7f);
    SetPosition(-0.5f * mWidth, 0.5f * mHeight);
}

BG_StringImage* BG_StringHelp::AddString(const std::string& text, float x, float y)
{
    std::unique_ptr<BG_StringImage> string(new (std::nothrow) BG_StringImage);
    if (!string) {
        throw BG_Error("BG_StringHelp::AddString:/n Error create string");
    }
    *string = text;
    string->SetWidth(mStringWidth);
    string->SetHeight(mStringHeight);
    string->SetColor(mStringRed, mStringGreen, mStringBlue);
    string->mAlign = mStringAlign;
    string->SetPosition(x, y);
    mStrings.push_back(std::move(string));
    return mStrings.back().get();
}

void BG_StringHelp::Resize(int pixelWidth, int pixelHeight)
{
    const float panelRatio = mWidth > 0.0f ? mHeight / mWidth : 0.75f;
    const float screenRatio =
        pixelWidth > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth) : 0.75f;
    mScale = panelRatio <= screenRatio ? 1.0f : screenRatio / panelRatio;
    mStringWidth = 0.0075f;
    mStringHeight = 0.0075f;
}

void BG_StringHelp::Draw()
{
    if (mVisible == 0) {
        return;
    }
    const bool scaled = mScale < 1.0f;
    if (scaled) {
        // About the window centre, which is the origin of the drawing space.
        glPushMatrix();
        glScalef(mScale, mScale, 1.0f);
    }
    TranslateView();
    glColor3f(mRed, mGreen, mBlue);
    BG_RecordedShape panel;
    panel.Begin(GL_TRIANGLE_STRIP);
    panel.Vertex(0.0f, 0.0f);
    panel.Vertex(0.0f, -mHeight);
    panel.Vertex(mWidth, 0.0f);
    panel.Vertex(mWidth, -mHeight);
    panel.End();
    glColor3f(1.0f, 1.0f, 1.0f);
    for (const auto& string : mStrings) {
        string->Draw();
    }
    RestoreView();
    if (scaled) {
        glPopMatrix();
    }
}
