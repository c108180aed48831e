#include "render/Bracket.h"

#include <GL/gl.h>

#include "render/DrawRecord.h"

namespace {

constexpr float kUpperHalf[BG_Bracket::kPointCount][2] = {
    {0.0f, 0.0f},   {0.8f, 0.0f},   {1.0f, 1.0f},  {1.8f, 1.0f},   {1.8f, 2.5f},  {2.8f, 3.0f},
    {2.0f, 5.0f},   {3.0f, 5.0f},   {0.7f, 10.0f}, {1.7f, 10.0f},  {0.5f, 11.5f}, {1.6f, 11.5f},
    {0.8f, 14.0f},  {1.7f, 14.0f},  {2.0f, 17.0f}, {2.2f, 16.0f},  {4.0f, 20.0f},
};

}  // namespace

BG_Bracket::BG_Bracket()
{
    SetColor(0.0f, 0.0f, 0.0f);
    InitShape();
}

void BG_Bracket::InitShape()
{
    for (int i = 0; i < kPointCount; ++i) {
        mUpper[i][0] = kUpperHalf[i][0];
        mUpper[i][1] = kUpperHalf[i][1];
        mLower[i][0] = kUpperHalf[i][0];
        mLower[i][1] = -kUpperHalf[i][1];
    }
}

void BG_Bracket::Draw()
{
    glPushMatrix();
    glTranslatef(mX, mY, 0.0f);
    glScalef(0.25f * mWidth, 0.025f * mHeight, 1.0f);
    glColor4f(mRed, mGreen, mBlue, mAlpha);
    BG_RecordedShape shape;
    shape.Begin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < kPointCount; ++i) shape.Vertex(mUpper[i][0], mUpper[i][1]);
    shape.End();
    // The mirrored half runs backwards so that it stays counter-clockwise.
    shape.Begin(GL_TRIANGLE_STRIP);
    for (int i = kPointCount - 1; i >= 0; --i) shape.Vertex(mLower[i][0], mLower[i][1]);
    shape.End();
    glColor3f(1.0f, 1.0f, 1.0f);
    glPopMatrix();
}
