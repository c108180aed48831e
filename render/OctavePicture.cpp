#include "render/OctavePicture.h"

#include <GL/gl.h>

#include <algorithm>

#include "render/DrawRecord.h"

BG_OctavePicture::BG_OctavePicture()
{
    mDigit = "8";
    mSuffix = "va";
    BG_OctavePicture::SetRed(0.2f);
    BG_OctavePicture::SetGreen(0.2f);
    BG_OctavePicture::SetBlue(0.2f);
}

void BG_OctavePicture::SetRed(float v)
{
    BG_StaffObjectPicture::SetRed(v);
    mDigit.SetRed(v);
    mSuffix.SetRed(v);
}

void BG_OctavePicture::SetGreen(float v)
{
    BG_StaffObjectPicture::SetGreen(v);
    mDigit.SetGreen(v);
    mSuffix.SetGreen(v);
}

void BG_OctavePicture::SetBlue(float v)
{
    BG_StaffObjectPicture::SetBlue(v);
    mDigit.SetBlue(v);
    mSuffix.SetBlue(v);
}

void BG_OctavePicture::SetAlpha(float v)
{
    BG_StaffObjectPicture::SetAlpha(v);
    mDigit.SetAlpha(v);
    mSuffix.SetAlpha(v);
}

void BG_OctavePicture::SetHeight(float h)
{
    BG_StaffObjectPicture::SetHeight(h);
    mDigit.SetCharSize(0.7f * h);
    mSuffix.SetCharSize(0.7f * h);
}

void BG_OctavePicture::Line(float x0, float y0, float x1, float y1)
{
    glColor4f(mRed, mGreen, mBlue, mAlpha);
    GLfloat width = 1.0f;
    if (gDrawRecord.Recording()) {
        glGetFloatv(GL_LINE_WIDTH, &width);
    }
    BG_RecordedShape line(BG_Digest().Add(width).Value());
    line.Begin(GL_LINES);
    line.Vertex(x0, y0);
    line.Vertex(x1, y1);
    line.End();
    glColor3f(1.0f, 1.0f, 1.0f);
}

void BG_OctavePicture::DrawOctave(const BG_OctaveObject& mark, float limit, u32 dueLength)
{
    if (mVertical) return;
    const float h = mHeight;
    glLineWidth(2.0f);
    if (!mark.mInOctave) {
        if (mark.mUp)
            Line(mX, mY - 0.1f * h, mX, mY + 0.4f * h);
        else
            Line(mX, mY - 0.4f * h, mX, mY + 0.1f * h);
        return;
    }
    float length = mSpeed * float(mark.mLife);
    if (length == 0.0f) return;
    if (mSimpleView && mark.mState == 3) {
        const float r = float(dueLength) / float(mark.mLife);
        const float p = mark.mPosition;
        if (r < 1.0f && p > r)
            length -= (p - r) * float(mark.mLife - dueLength) * mSpeed / (1.0f - r);
    }
    const float y = mark.mUp ? mY + 0.4f * h : mY - 0.4f * h;
    const float from = mX + 2.0f * mSuffix.mWidth + 0.5f * mDigit.mWidth;
    const float to = std::min(mX + length, limit);
    glLineStipple(1, 0xFF00);
    glEnable(GL_LINE_STIPPLE);
    Line(from, y, to, y);
    glDisable(GL_LINE_STIPPLE);
    if (mark.mUp) {
        mDigit.SetPosition(mX, mY - 0.03f * h);
        mSuffix.SetPosition(mX + 1.5f * mDigit.mWidth, mY + 0.25f * h);
    } else {
        mDigit.SetPosition(mX, mY - 0.2f * h);
        mSuffix.SetPosition(mX + 1.5f * mDigit.mWidth, mY - 0.2f * h);
    }
    mDigit.Draw();
    mSuffix.Draw();
}
