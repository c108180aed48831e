#include "render/Bitmap.h"

#include <GL/gl.h>

#include <cstdio>
#include <new>
#include <vector>

#include "base/Error.h"

namespace {

bool IsPowerOfTwo(u32 n) { return n != 0 && (n & (n - 1)) == 0; }

std::string Format(const char* format, u32 a, u32 b = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

[[noreturn]] void InvalidSize(u32 sizeX, u32 sizeY)
{
    std::string line;
    if (sizeX > 3381) {
        line = Format("Texture size X = %u \n is more than maximim allowed", sizeX);
    } else if (sizeY > 3381) {
        line = Format("Texture size Y = %u \n is more than maximim allowed", sizeY);
    } else {
        line = Format("Texture size X = %u and/or size Y = %u \n are more than maximim allowed", sizeX, sizeY);
    }
    throw BG_Error(std::string("BG_Bitmap::LoadColorArray:\n") + "Invalid value to create texture bitmap:\n" + line);
}

}  // namespace

std::unique_ptr<BG_BitmapFile> BG_Bitmap::ReadBitmap(const std::string& fileName)
{
    if (std::FILE* file = std::fopen(fileName.c_str(), "rb")) {
        std::fclose(file);
    } else {
        return nullptr;
    }
    return BG_LoadBitmapFile(fileName);
}

void BG_Bitmap::LoadMaskImage(const std::string& maskFile, const std::string& imageFile)
{
    try {
        std::unique_ptr<BG_BitmapFile> mask = ReadBitmap(maskFile);
        if (!mask) {
            throw BG_Error("Error to read mask bitmap file\n" + maskFile);
        }
        std::unique_ptr<BG_BitmapFile> image = ReadBitmap(imageFile);
        if (!image) {
            throw BG_Error("Error to read image bitmap file\n" + imageFile);
        }
        if (mask->sizeX != image->sizeX || mask->sizeY != image->sizeY) {
            throw BG_Error("Error to load a bitmap from mask and image:\n bitmap sizes of" + imageFile +
                           "\n and \n" + maskFile + "\n are different");
        }
        const size_t count = static_cast<size_t>(image->sizeX) * image->sizeY;
        std::vector<u8> rgba;
        try {
            rgba.resize(count * 4);
        } catch (const std::bad_alloc&) {
            throw BG_Error("BG_Bitmap::LoadMaskImage: error allocate bitmap data");
        }
        for (size_t i = 0; i < count; ++i) {
            rgba[i * 4 + 0] = image->pixels[i * 3 + 0];
            rgba[i * 4 + 1] = image->pixels[i * 3 + 1];
            rgba[i * 4 + 2] = image->pixels[i * 3 + 2];
            rgba[i * 4 + 3] = static_cast<u8>(255 - mask->pixels[i * 3 + 0]);
        }
        LoadColorArray(rgba.data(), image->sizeX, image->sizeY, 4);
    } catch (const BG_Error& inner) {
        throw BG_Error("Error to read bitmap from\n" + imageFile + "\n and \n" + maskFile + "\n" + inner);
    }
}

void BG_Bitmap::LoadColorArray(const u8* pixels, u32 sizeX, u32 sizeY, u32 components)
{
    GLenum format;
    if (components == 3) {
        format = GL_RGB;
    } else if (components == 4) {
        format = GL_RGBA;
    } else {
        throw BG_Error("BG_Bitmap::LoadColorArray:\nComponents must be 3 or 4");
    }
    Release();
    GLuint name = 0;
    glGenTextures(1, &name);
    mTexture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    switch (glGetError()) {
    case GL_NO_ERROR:
        break;
    case GL_INVALID_ENUM:
        throw BG_Error(
            "BG_Bitmap::LoadColorArray:\nError to bind texture:\nTarget was not an accepted value \n to bind texture "
            "bitmap from RGB array");
    case GL_INVALID_OPERATION:
        throw BG_Error("BG_Bitmap::LoadColorArray:\nError to bind texture:\nglBindTexture is between glBegin and glEnd");
    default:
        throw BG_Error(
            "BG_Bitmap::LoadColorArray:\nError to bind texture:\nTexture did not have \n the same dimensionality as "
            "target?");
    }

    // Mesa takes any size, but the pictures must stay loadable by drivers
    // that only take powers of two up to their maximum.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (!IsPowerOfTwo(sizeX) || !IsPowerOfTwo(sizeY) || sizeX > static_cast<u32>(maxSize) ||
        sizeY > static_cast<u32>(maxSize)) {
        InvalidSize(sizeX, sizeY);
    }

    // Rows are packed without padding (3-byte pixels of odd widths).
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(components), static_cast<GLsizei>(sizeX),
                 static_cast<GLsizei>(sizeY), 0, format, GL_UNSIGNED_BYTE, pixels);
    const GLenum error = glGetError();
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    switch (error) {
    case GL_NO_ERROR:
        break;
    case GL_INVALID_ENUM:
        throw BG_Error("BG_Bitmap::LoadColorArray:\nInvalid enum to create texture bitmap");
    case GL_INVALID_VALUE:
        InvalidSize(sizeX, sizeY);
    case GL_INVALID_OPERATION:
        throw BG_Error("BG_Bitmap::LoadColorArray:\n glTexImage2D is between glBegin and glEnd");
    default:
        throw BG_Error("BG_Bitmap::LoadColorArray:\nUknown GL error to create texture bitmap");
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    static u64 uploads = 0;
    mUpload = ++uploads;
}

void BG_Bitmap::Release()
{
    if (mTexture != 0) {
        GLuint name = mTexture;
        glDeleteTextures(1, &name);
        mTexture = 0;
    }
}
