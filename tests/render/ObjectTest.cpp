#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Error.h"
#include "render/ColorObject.h"
#include "render/GLTest.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ObjectValues, NewObjectAndColor)
{
    BG_ColorObject o;
    EXPECT_EQ(o.mX, 0.0f);
    EXPECT_EQ(o.mY, 0.0f);
    EXPECT_EQ(o.mWidth, 0.0f);
    EXPECT_EQ(o.mHeight, 0.0f);
    EXPECT_EQ(o.mAngle, 0.0f);
    EXPECT_EQ(o.mVisible, 1);
    EXPECT_EQ(o.mTranslated, 0);
    EXPECT_TRUE(o.IsOpaqueWhite());
}

TEST(ObjectValues, SizesAreNeverNegative)
{
    struct Case {
        float given, width;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {kNaN, 0.0f}};
    for (const Case& c : cases) {
        BG_Object o;
        o.SetSize(c.given, c.given);
        EXPECT_EQ(o.mWidth, c.width) << c.given;
        EXPECT_EQ(o.mHeight, c.width) << c.given;
    }
}

TEST(ObjectValues, ColorComponentsAreLimited)
{
    BG_Color c;
    c.SetColor(1.5f, -0.2f, kNaN, 2.0f);
    EXPECT_EQ(c.mRed, 1.0f);
    EXPECT_EQ(c.mGreen, 0.0f);
    EXPECT_EQ(c.mBlue, 0.0f);
    EXPECT_EQ(c.mAlpha, 1.0f);
    c.SetAlpha(-1.0f);
    EXPECT_EQ(c.mAlpha, 0.0f);
    c.SetColor(0.25f, 0.5f, 0.75f);
    EXPECT_EQ(c.mAlpha, 0.0f) << "the three-component form leaves alpha alone";
    EXPECT_EQ(c.mBlue, 0.75f);
}

TEST(ObjectValues, LeftAndBottom)
{
    BG_Object o;
    o.SetPosition(0.1f, -0.1f);
    o.SetSize(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(o.Left(), 0.0f);
    EXPECT_FLOAT_EQ(o.Bottom(), -0.15f);
}

// SetSize goes through the virtual setters, so a layout override sees it.
TEST(ObjectValues, SetSizeCallsOverrides)
{
    struct Laid : BG_Object {
        int widths = 0, heights = 0;
        void SetWidth(float w) override { ++widths; BG_Object::SetWidth(w); }
        void SetHeight(float h) override { ++heights; BG_Object::SetHeight(h); }
    } o;
    o.SetSize(0.5f, 0.25f);
    EXPECT_EQ(o.widths, 1);
    EXPECT_EQ(o.heights, 1);
    EXPECT_EQ(o.mHeight, 0.25f);
}

using ObjectView = BG_GLTest;

TEST_F(ObjectView, TranslateAndRestore)
{
    BG_Object o;
    o.SetPosition(0.25f, -0.125f);
    GLint depth = ModelViewDepth();
    o.TranslateView();
    EXPECT_EQ(o.mTranslated, 1);
    EXPECT_EQ(o.mPushed, 1);
    EXPECT_EQ(ModelViewDepth(), depth + 1);
    GLfloat m[16];
    ModelView(m);
    EXPECT_FLOAT_EQ(m[12], 0.25f);
    EXPECT_FLOAT_EQ(m[13], -0.125f);
    o.RestoreView();
    EXPECT_EQ(o.mTranslated, 0);
    EXPECT_EQ(ModelViewDepth(), depth);
    ModelView(m);
    EXPECT_FLOAT_EQ(m[12], 0.0f);
}

TEST_F(ObjectView, WrongOrderIsRaised)
{
    BG_Object o;
    try {
        o.RestoreView();
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_Object::RestoreView\nAttempt to restore untranslated object");
    }
    o.TranslateView();
    try {
        o.TranslateView();
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_Object::TranslateView\nObject view was not restored");
    }
    o.RestoreView();
}

TEST_F(ObjectView, PendingErrorIsReportedWithItsCode)
{
    BG_Object o;
    glEnable(0x7FFF);  // not a capability: leaves GL_INVALID_ENUM pending
    try {
        o.TranslateView();
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_Object::TranslateView\n GL error=1280");
    }
    EXPECT_EQ(o.mTranslated, 0);
    o.TranslateView();
    glEnable(0x7FFF);
    try {
        o.RestoreView();
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_Object::RestoreView\n GL error=1280");
    }
    o.RestoreView();
}

// With the stack full the object works without it and translates back by
// its position at the time of the restore.
TEST_F(ObjectView, FullMatrixStack)
{
    GLint maxDepth = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxDepth);
    int pushes = 0;
    while (ModelViewDepth() < maxDepth) {
        glPushMatrix();
        ++pushes;
    }
    BG_Object o;
    o.SetPosition(0.125f, 0.0625f);
    o.TranslateView();
    EXPECT_EQ(o.mPushed, 0);
    GLfloat m[16];
    ModelView(m);
    EXPECT_FLOAT_EQ(m[12], 0.125f);
    o.SetPosition(0.25f, 0.0625f);
    o.RestoreView();
    ModelView(m);
    EXPECT_FLOAT_EQ(m[12], -0.125f);
    EXPECT_FLOAT_EQ(m[13], 0.0f);
    EXPECT_EQ(o.mTranslated, 0);
    for (int i = 0; i < pushes; ++i) glPopMatrix();
}

// Objects' frames nest: a panel and a string inside it.
TEST_F(ObjectView, FramesNest)
{
    BG_Object outer, inner;
    outer.SetPosition(0.25f, 0.0f);
    inner.SetPosition(0.0f, 0.125f);
    outer.TranslateView();
    inner.TranslateView();
    GLfloat m[16];
    ModelView(m);
    EXPECT_FLOAT_EQ(m[12], 0.25f);
    EXPECT_FLOAT_EQ(m[13], 0.125f);
    inner.RestoreView();
    outer.RestoreView();
    ModelView(m);
    EXPECT_FLOAT_EQ(m[12], 0.0f);
    EXPECT_FLOAT_EQ(m[13], 0.0f);
}

// The drawing space: one unit is the surface's width, origin at its centre.
TEST_F(ObjectView, DrawingSpaceMapsUnitsToPixels)
{
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);  // counter-clockwise: survives culling
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.25f, 0.0f);
    glVertex2f(0.25f, 0.375f);
    glVertex2f(0.0f, 0.375f);
    glEnd();
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);  // clockwise: culled
    glVertex2f(-0.5f, -0.375f);
    glVertex2f(-0.5f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.0f, -0.375f);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    Read();
    int left, right, bottom, top;
    ASSERT_TRUE(LitBox(left, right, bottom, top));
    EXPECT_EQ(left, 128);
    EXPECT_EQ(right, 128 + 64 - 1);
    EXPECT_EQ(bottom, 96);
    EXPECT_EQ(top, kHeight - 1);
    EXPECT_EQ(At(130, 100), (BG_Pixel{255, 0, 0, 255}));
}

}  // namespace
