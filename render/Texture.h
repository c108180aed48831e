// A bitmap drawn on the object's rectangle, optionally mirrored and turned in
// quarter turns, tinted by the object's colour; BG_IconTexture draws it with
// transparency.
#pragma once

#include <string>

#include "render/Bitmap.h"
#include "render/Color.h"
#include "render/Object.h"

class BG_Texture : public BG_Object, public BG_Color {
public:
    BG_Texture() = default;
    ~BG_Texture() override;
    BG_Texture(const BG_Texture&) = delete;
    BG_Texture& operator=(const BG_Texture&) = delete;

    // Loads a picture of this texture's own; a shared bitmap it showed is left
    // untouched (and still shown when loading fails).
    void LoadMaskImage(const std::string& maskFile, const std::string& imageFile);
    // Shows a bitmap owned by somebody else.
    void SetBitmap(BG_Bitmap* bitmap);
    // Opaque: texels are multiplied by the colour, alpha is ignored.
    void Draw();

    BG_Bitmap* mBitmap = nullptr;
    int mOwnsBitmap = 0;
    int mQuarterTurns = 0;  // clockwise, 0 to 3; any other value draws nothing
    int mMirror = 0;        // 1 upside down, 2 left to right; applied before the turns
    float mTexLeft = 0.0f;
    float mTexRight = 1.0f;
    float mTexBottom = 0.0f;
    float mTexTop = 1.0f;

private:
    void ReleaseOwnBitmap();
};

class BG_IconTexture : public BG_Texture {
public:
    ~BG_IconTexture() override = default;
    // Texels with alpha 0 are not drawn, the rest is blended, scaled by mAlpha.
    void Draw();
};
