// One OpenGL texture made from a mask and image bitmap file pair, or from
// pixels in memory. Not copied; owners hold it by pointer.
#pragma once

#include <memory>
#include <string>

#include "base/Types.h"
#include "platform/BitmapFile.h"

class BG_Bitmap {
public:
    BG_Bitmap() = default;
    ~BG_Bitmap() { Release(); }
    BG_Bitmap(const BG_Bitmap&) = delete;
    BG_Bitmap& operator=(const BG_Bitmap&) = delete;

    // The texture's colours come from the image, its alpha is 255 minus the
    // mask's red byte (black in the mask is opaque, white transparent).
    void LoadMaskImage(const std::string& maskFile, const std::string& imageFile);
    // components: 3 (RGB) or 4 (RGBA); rows bottom first. Width and height
    // must be powers of two.
    void LoadColorArray(const u8* pixels, u32 sizeX, u32 sizeY, u32 components);
    void Release();

    // Null when the file does not open or cannot be decoded.
    static std::unique_ptr<BG_BitmapFile> ReadBitmap(const std::string& fileName);

    u32 mTexture = 0;
    // Which upload of the whole run the texture's pixels come from, so that
    // pictures replaced under the same texture name are told apart.
    u64 mUpload = 0;
};
