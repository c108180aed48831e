// An OpenGL context without a window: Mesa's EGL surfaceless platform with a
// pbuffer of a fixed pixel size. Tests and the snapshot tool draw into it and
// read the pixels back; it needs no display server.
#pragma once

#include <vector>

#include "base/Types.h"

class BG_OffscreenGL {
public:
    // Creates the context and makes it current; throws BG_Error when EGL or
    // the surfaceless platform is not available.
    BG_OffscreenGL(int width, int height);
    ~BG_OffscreenGL();
    BG_OffscreenGL(const BG_OffscreenGL&) = delete;
    BG_OffscreenGL& operator=(const BG_OffscreenGL&) = delete;

    void MakeCurrent();
    // A new surface of that size for the same context (its textures and
    // display lists stay); the old picture is gone. Throws like the constructor.
    void Resize(int width, int height);
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // The whole surface as RGBA bytes, bottom row first (as glReadPixels
    // gives them). Waits for the drawing to finish.
    std::vector<u8> ReadPixels() const;

private:
    int mWidth;
    int mHeight;
    void* mDisplay = nullptr;
    void* mSurface = nullptr;
    void* mContext = nullptr;
    void* mConfig = nullptr;
};
