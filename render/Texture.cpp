#include "render/Texture.h"

#include <GL/gl.h>

#include <memory>
#include <new>

#include "base/Error.h"
#include "render/DrawRecord.h"

namespace {

// For each mirror (0, 1, 2) and quarter turn (0 to 3): which texture corner
// (0 = left bottom, 1 = right bottom, 2 = right top, 3 = left top) goes to the
// screen corners bottom-left, bottom-right, top-right, top-left.
constexpr int kCorners[3][4][4] = {
    {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}},
    {{3, 2, 1, 0}, {2, 1, 0, 3}, {1, 0, 3, 2}, {0, 3, 2, 1}},
    {{1, 0, 3, 2}, {0, 3, 2, 1}, {3, 2, 1, 0}, {2, 1, 0, 3}},
};

}  // namespace

BG_Texture::~BG_Texture() { ReleaseOwnBitmap(); }

void BG_Texture::ReleaseOwnBitmap()
{
    if (mOwnsBitmap == 1) {
        delete mBitmap;
        mBitmap = nullptr;
        mOwnsBitmap = 0;
    }
}

void BG_Texture::LoadMaskImage(const std::string& maskFile, const std::string& imageFile)
{
    if (mOwnsBitmap == 1 && mBitmap != nullptr) {
        mBitmap->LoadMaskImage(maskFile, imageFile);
        return;
    }
    std::unique_ptr<BG_Bitmap> bitmap(new (std::nothrow) BG_Bitmap);
    if (!bitmap) {
        throw BG_Error("Can't allocate memory");
    }
    bitmap->LoadMaskImage(maskFile, imageFile);
    mBitmap = bitmap.release();
    mOwnsBitmap = 1;
}

void BG_Texture::SetBitmap(BG_Bitmap* bitmap)
{
    if (mOwnsBitmap == 1 && mBitmap == bitmap) {
        return;
    }
    ReleaseOwnBitmap();
    mBitmap = bitmap;
    mOwnsBitmap = 0;
}

void BG_Texture::Draw()
{
    if (mVisible == 0 || mBitmap == nullptr) {
        return;
    }
    const bool tinted = !IsOpaqueWhite();
    if (tinted) {
        glColor4f(mRed, mGreen, mBlue, mAlpha);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mBitmap->mTexture);
    TranslateView();
    if (mAngle != 0.0f) {
        glRotatef(mAngle, 0.0f, 0.0f, 1.0f);
    }
    const float halfWidth = 0.5f * mWidth;
    const float halfHeight = 0.5f * mHeight;
    const float s[4] = {mTexLeft, mTexRight, mTexRight, mTexLeft};
    const float t[4] = {mTexBottom, mTexBottom, mTexTop, mTexTop};
    const float x[4] = {-halfWidth, halfWidth, halfWidth, -halfWidth};
    const float y[4] = {-halfHeight, -halfHeight, halfHeight, halfHeight};
    if (gDrawRecord.Recording()) {
        BG_Digest look;
        look.Add(mBitmap->mUpload).Add(s, sizeof s).Add(t, sizeof t).Add(u32(mMirror)).Add(u32(mQuarterTurns));
        gDrawRecord.Add(look.Value(), -halfWidth, -halfHeight, halfWidth, halfHeight);
    }
    if (gDrawRecord.Drawing() && mQuarterTurns >= 0 && mQuarterTurns <= 3) {
        const int mirror = (mMirror == 1 || mMirror == 2) ? mMirror : 0;
        const int* corner = kCorners[mirror][mQuarterTurns];
        glBegin(GL_QUADS);
        for (int screenCorner = 0; screenCorner < 4; ++screenCorner) {
            glTexCoord2f(s[corner[screenCorner]], t[corner[screenCorner]]);
            glVertex2f(x[screenCorner], y[screenCorner]);
        }
        glEnd();
    }
    if (mAngle != 0.0f) {
        glRotatef(-mAngle, 0.0f, 0.0f, 1.0f);
    }
    RestoreView();
    glDisable(GL_TEXTURE_2D);
    if (tinted) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void BG_IconTexture::Draw()
{
    if (mVisible != 1 || mAlpha == 0.0f) {
        return;
    }
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    try {
        BG_Texture::Draw();
    } catch (...) {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        throw;
    }
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}
