#include "tools/pictures/Picture.h"

#include <algorithm>
#include <stdexcept>

std::string BG_PictureDef::MaskFile(unsigned frame) const
{
    if (!maskFile.empty())
        return maskFile;
    return series ? stem + "_" + std::to_string(frame) + "_mask.bmp" : stem + "_mask.bmp";
}

std::string BG_PictureDef::ImageFile(unsigned frame) const
{
    if (!imageFile.empty())
        return imageFile;
    return series ? stem + "_" + std::to_string(frame) + "_image.bmp" : stem + "_image.bmp";
}

BG_RenderedFrame RenderFrame(const BG_PictureDef& def, unsigned frame, const BG_DrawKit& kit)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, def.pixelsX, def.pixelsY);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, def.pixelsX / def.widthLd, def.pixelsY / def.heightLd);
    def.draw(cr, frame, kit);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error(def.stem + ": " + cairo_status_to_string(status));
    }

    BG_RenderedFrame out{BG_Raster(def.pixelsX, def.pixelsY),
                         BG_Raster(def.pixelsX, def.pixelsY, def.background)};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < def.pixelsY; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < def.pixelsX; ++x) {
            const uint32_t p = row[x];
            const int a = static_cast<int>(p >> 24);
            const int r = static_cast<int>((p >> 16) & 255);
            const int g = static_cast<int>((p >> 8) & 255);
            const int b = static_cast<int>(p & 255);
            const u8 m = static_cast<u8>(255 - a);
            out.mask.At(x, y) = {m, m, m};
            BG_Rgb& c = out.image.At(x, y);
            if (def.mode == BG_ImageMode::OverBackground) {
                // premultiplied source over the background
                c.r = static_cast<u8>(r + (255 - a) * c.r / 255);
                c.g = static_cast<u8>(g + (255 - a) * c.g / 255);
                c.b = static_cast<u8>(b + (255 - a) * c.b / 255);
            } else if (a > 0) {
                c.r = static_cast<u8>(std::min(255, (r * 255 + a / 2) / a));
                c.g = static_cast<u8>(std::min(255, (g * 255 + a / 2) / a));
                c.b = static_cast<u8>(std::min(255, (b * 255 + a / 2) / a));
            }
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

std::vector<BG_PictureDef> PictureCatalogue()
{
    std::vector<BG_PictureDef> out;
    AddNotationPictures(out);
    AddGlowPictures(out);
    AddGardenPictures(out);
    AddCritterPictures(out);
    return out;
}
