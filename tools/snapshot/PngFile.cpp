#include "tools/snapshot/PngFile.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "base/Error.h"

namespace {

bool WriteRows(std::FILE* file, int width, int height, const std::vector<u8>& rgba)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) {
        // PNG rows run from the top.
        rows[y] = const_cast<png_bytep>(&rgba[static_cast<size_t>(height - 1 - y) * width * 4]);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void BG_WritePng(const std::string& fileName, int width, int height, const std::vector<u8>& rgbaBottomUp)
{
    if (width <= 0 || height <= 0 || rgbaBottomUp.size() != static_cast<size_t>(width) * height * 4) {
        throw BG_Error("BG_WritePng: the picture has no pixels");
    }
    const std::string temporary = fileName + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        throw BG_Error("BG_WritePng: cannot create " + temporary);
    }
    const bool written = WriteRows(file, width, height, rgbaBottomUp);
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        throw BG_Error("BG_WritePng: cannot write " + fileName);
    }
    std::filesystem::rename(temporary, fileName, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw BG_Error("BG_WritePng: cannot write " + fileName);
    }
}
