#include "render/DrawRecord.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

BG_DrawRecord gDrawRecord;

namespace {

// Rasterising rules put a pixel on either side of an edge through its
// centre; a margin of two keeps every touched pixel inside the rectangle.
constexpr float kMarginPixels = 2.0f;
constexpr GLenum kClipPlanes[] = {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2,
                                  GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5};

// The GL state every operation is drawn with, beside its own data.
void AddDrawingState(BG_Digest& digest)
{
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    digest.Add(colour, sizeof colour);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean alphaTest = glIsEnabled(GL_ALPHA_TEST);
    const GLboolean texture = glIsEnabled(GL_TEXTURE_2D);
    digest.Add(u32(blend) | u32(alphaTest) << 1 | u32(texture) << 2);
    if (blend) {
        GLint factors[2];
        glGetIntegerv(GL_BLEND_SRC, &factors[0]);
        glGetIntegerv(GL_BLEND_DST, &factors[1]);
        digest.Add(factors, sizeof factors);
    }
    if (texture) {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        digest.Add(static_cast<u32>(name));
    }
    for (GLenum plane : kClipPlanes) {
        if (glIsEnabled(plane)) {
            GLdouble equation[4];
            glGetClipPlane(plane, equation);
            digest.Add(u32(plane)).Add(equation, sizeof equation);
        }
    }
}

}  // namespace

BG_Digest& BG_Digest::Add(const void* bytes, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        mValue = (mValue ^ p[i]) * 1099511628211ull;
    }
    return *this;
}

void BG_DrawRecord::Begin(bool dry)
{
    mEntries.clear();
    mRecording = true;
    mDry = dry;
}

void BG_DrawRecord::End()
{
    mRecording = false;
    mDry = false;
}

void BG_DrawRecord::Add(u64 look, float x0, float y0, float x1, float y1)
{
    if (!mRecording) {
        return;
    }
    GLfloat modelView[16];
    GLfloat projection[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    BG_Digest digest;
    digest.Add(look).Add(x0).Add(y0).Add(x1).Add(y1);
    digest.Add(modelView, sizeof modelView).Add(projection, sizeof projection).Add(viewport, sizeof viewport);
    AddDrawingState(digest);

    // The box's corners through both matrices to window pixels.
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
        float eye[4];
        for (int row = 0; row < 4; ++row) {
            eye[row] = modelView[row] * x + modelView[4 + row] * y + modelView[12 + row];
        }
        float clip[4];
        for (int row = 0; row < 4; ++row) {
            clip[row] = projection[row] * eye[0] + projection[4 + row] * eye[1] + projection[8 + row] * eye[2] +
                        projection[12 + row] * eye[3];
        }
        const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
        const float px = static_cast<float>(viewport[0]) +
                         0.5f * (clip[0] / w + 1.0f) * static_cast<float>(viewport[2]);
        const float py = static_cast<float>(viewport[1]) +
                         0.5f * (clip[1] / w + 1.0f) * static_cast<float>(viewport[3]);
        left = std::min(left, px);
        right = std::max(right, px);
        bottom = std::min(bottom, py);
        top = std::max(top, py);
    }
    BG_DrawEntry entry;
    entry.mDigest = digest.Value();
    // Far outside the window (or not a number) is the whole window's edge.
    const auto pixel = [](float value, float limit) {
        return static_cast<i32>(std::isnan(value) ? 0.0f : std::clamp(value, -limit, limit));
    };
    const float limit = 1e6f;
    entry.mLeft = pixel(std::floor(left - kMarginPixels), limit);
    entry.mBottom = pixel(std::floor(bottom - kMarginPixels), limit);
    entry.mRight = pixel(std::ceil(right + kMarginPixels), limit);
    entry.mTop = pixel(std::ceil(top + kMarginPixels), limit);
    mEntries.push_back(entry);
}

void BG_DrawRecord::AddWholeView(u64 look)
{
    if (!mRecording) {
        return;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    BG_Digest digest;
    digest.Add(look).Add(viewport, sizeof viewport);
    BG_DrawEntry entry;
    entry.mDigest = digest.Value();
    entry.mLeft = viewport[0];
    entry.mBottom = viewport[1];
    entry.mRight = viewport[0] + viewport[2];
    entry.mTop = viewport[1] + viewport[3];
    mEntries.push_back(entry);
}

BG_RecordedShape::BG_RecordedShape(u64 look) : mRecording(gDrawRecord.Recording())
{
    mDigest.Add(look);
}

void BG_RecordedShape::Begin(unsigned mode)
{
    if (mRecording) {
        mDigest.Add(u32{mode});
    }
    if (gDrawRecord.Drawing()) {
        glBegin(mode);
    }
}

void BG_RecordedShape::End()
{
    if (gDrawRecord.Drawing()) {
        glEnd();
    }
    if (mRecording && !mEmpty) {
        gDrawRecord.Add(mDigest.Value(), mX0, mY0, mX1, mY1);
    }
    mEmpty = true;
}

void BG_RecordedShape::Vertex(float x, float y)
{
    if (gDrawRecord.Drawing()) {
        glVertex2f(x, y);
    }
    if (!mRecording) {
        return;
    }
    mDigest.Add(x).Add(y);
    if (mEmpty) {
        mX0 = mX1 = x;
        mY0 = mY1 = y;
        mEmpty = false;
        return;
    }
    mX0 = std::min(mX0, x);
    mX1 = std::max(mX1, x);
    mY0 = std::min(mY0, y);
    mY1 = std::max(mY1, y);
}

void BG_RecordedShape::Color(float red, float green, float blue)
{
    // Also in a dry record: what follows reads the current colour.
    glColor3f(red, green, blue);
    if (mRecording) {
        mDigest.Add(red).Add(green).Add(blue);
    }
}

void BG_FillRect(float x0, float y0, float x1, float y1)
{
    BG_RecordedShape shape;
    shape.Begin(GL_TRIANGLES);
    shape.Vertex(x0, y0);
    shape.Vertex(x1, y0);
    shape.Vertex(x1, y1);
    shape.Vertex(x0, y0);
    shape.Vertex(x1, y1);
    shape.Vertex(x0, y1);
    shape.End();
}

void BG_ClearView()
{
    if (gDrawRecord.Recording()) {
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        gDrawRecord.AddWholeView(BG_Digest().Add(clear, sizeof clear).Value());
    }
    if (gDrawRecord.Drawing()) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
}
