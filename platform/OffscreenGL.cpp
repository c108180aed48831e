#include "platform/OffscreenGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "base/Error.h"
#include "platform/SoftwareGL.h"

namespace {

[[noreturn]] void Fail(const char* step)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    throw BG_Error(std::string("BG_OffscreenGL: ") + step + " failed (EGL error " + code + ")");
}

EGLDisplay SurfacelessDisplay()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        throw BG_Error("BG_OffscreenGL: eglGetPlatformDisplayEXT is not available");
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        Fail("eglGetPlatformDisplayEXT(surfaceless)");
    }
    return display;
}

void* NewSurface(EGLDisplay display, EGLConfig config, int width, int height)
{
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        Fail("eglCreatePbufferSurface");
    }
    return surface;
}

}  // namespace

BG_OffscreenGL::BG_OffscreenGL(int width, int height) : mWidth(width), mHeight(height)
{
    // Offscreen frames are drawn as the game window's are.
    BG_SetUpSoftwareRasteriser();
    EGLDisplay display = SurfacelessDisplay();
    if (!eglInitialize(display, nullptr, nullptr)) {
        Fail("eglInitialize");
    }
    mDisplay = display;
    try {
        if (!eglBindAPI(EGL_OPENGL_API)) {
            Fail("eglBindAPI(OpenGL)");
        }
        const EGLint configAttributes[] = {
            EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
            EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
            Fail("eglChooseConfig");
        }
        mConfig = config;
        mSurface = NewSurface(display, config, width, height);
        // A compatibility context: the program draws with the fixed-function
        // pipeline, display lists and immediate mode.
        mContext = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
        if (mContext == EGL_NO_CONTEXT) {
            mContext = nullptr;
            Fail("eglCreateContext");
        }
        MakeCurrent();
    } catch (...) {
        if (mContext) eglDestroyContext(display, mContext);
        if (mSurface) eglDestroySurface(display, mSurface);
        eglTerminate(display);
        throw;
    }
    glViewport(0, 0, width, height);
}

BG_OffscreenGL::~BG_OffscreenGL()
{
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(mDisplay, mContext);
    eglDestroySurface(mDisplay, mSurface);
    eglTerminate(mDisplay);
}

void BG_OffscreenGL::Resize(int width, int height)
{
    void* surface = NewSurface(mDisplay, mConfig, width, height);
    if (!eglMakeCurrent(mDisplay, surface, surface, mContext)) {
        try {
            Fail("eglMakeCurrent");
        } catch (...) {
            eglDestroySurface(mDisplay, surface);
            throw;
        }
    }
    eglDestroySurface(mDisplay, mSurface);
    mSurface = surface;
    mWidth = width;
    mHeight = height;
}

void BG_OffscreenGL::MakeCurrent()
{
    if (!eglMakeCurrent(mDisplay, mSurface, mSurface, mContext)) {
        Fail("eglMakeCurrent");
    }
}

std::vector<u8> BG_OffscreenGL::ReadPixels() const
{
    std::vector<u8> pixels(static_cast<size_t>(mWidth) * mHeight * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
