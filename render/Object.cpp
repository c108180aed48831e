#include "render/Object.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "base/Error.h"

namespace {

std::string WithCode(const char* format, GLenum code)
{
    char text[128];
    std::snprintf(text, sizeof text, format, static_cast<int>(code));
    return text;
}

}  // namespace

void BG_Object::SetPosition(float x, float y)
{
    mX = x;
    mY = y;
}

void BG_Object::SetSize(float w, float h)
{
    SetWidth(w);
    SetHeight(h);
}

// "w > 0" is false for a value that is not a number, which gives 0 as well.
void BG_Object::SetWidth(float w) { mWidth = w > 0.0f ? w : 0.0f; }

void BG_Object::SetHeight(float h) { mHeight = h > 0.0f ? h : 0.0f; }

void BG_Object::TranslateView()
{
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        throw BG_Error(WithCode("BG_Object::TranslateView\n GL error=%d", error));
    }
    if (mTranslated == 1) {
        throw BG_Error("BG_Object::TranslateView\nObject view was not restored");
    }
    glPushMatrix();
    error = glGetError();
    if (error == GL_NO_ERROR) {
        mPushed = 1;
    } else if (error == GL_STACK_OVERFLOW) {
        // A full stack is no failure: the frame is left by translating back.
        mPushed = 0;
    } else {
        throw BG_Error(WithCode("BG_Object::TranslateView\nGL error to push matrix=%d", error));
    }
    glTranslatef(mX, mY, 0.0f);
    mTranslated = 1;
}

void BG_Object::RestoreView()
{
    if (mTranslated != 1) {
        throw BG_Error("BG_Object::RestoreView\nAttempt to restore untranslated object");
    }
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        throw BG_Error(WithCode("BG_Object::RestoreView\n GL error=%d", error));
    }
    if (mPushed == 1) {
        glPopMatrix();
        error = glGetError();
        if (error != GL_NO_ERROR) {
            throw BG_Error(WithCode("BG_Object::RestoreView\n error to pop matrix=%d", error));
        }
        mPushed = 0;
    } else {
        glTranslatef(-mX, -mY, 0.0f);
    }
    mTranslated = 0;
}
