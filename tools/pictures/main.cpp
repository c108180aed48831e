// Draws every picture the game loads and writes it as a mask and image pair
// of 24-bit BMP files, the program icons as PNG and a contact sheet of the
// whole set.
//
//   clavorune-pictures --data DIR --icons DIR --sheet FILE [--font FILE]
//
// Without --font the Emmentaler font of the installed LilyPond fonts is used.
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <string>

#include "tools/pictures/Output.h"

namespace {

void MakeFolder(const std::string& path)
{
    for (size_t at = 1; at <= path.size(); ++at)
        if (at == path.size() || path[at] == '/')
            mkdir(path.substr(0, at).c_str(), 0755);
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: clavorune-pictures --data DIR --icons DIR --sheet FILE [--font FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string data, icons, sheet, font;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--data")
            data = argv[i + 1];
        else if (option == "--icons")
            icons = argv[i + 1];
        else if (option == "--sheet")
            sheet = argv[i + 1];
        else if (option == "--font")
            font = argv[i + 1];
        else
            return Usage();
    }
    if (argc % 2 == 0 || data.empty() || icons.empty() || sheet.empty())
        return Usage();
    if (font.empty())
        font = BG_MusicFont::FindInstalled();
    if (font.empty()) {
        std::fprintf(stderr,
                     "clavorune-pictures: no Emmentaler font found "
                     "(Debian package lilypond-fonts); give one with --font\n");
        return 1;
    }

    try {
        const BG_MusicFont music(font);
        const BG_DrawKit kit{music};
        MakeFolder(data);
        MakeFolder(icons);
        const std::vector<BG_PictureDef> catalogue = PictureCatalogue();
        std::vector<BG_SheetEntry> sheetEntries;
        unsigned files = 0;
        for (const BG_PictureDef& def : catalogue) {
            for (unsigned frame = 0; frame < def.frames; ++frame) {
                BG_RenderedFrame pixels = RenderFrame(def, frame, kit);
                WriteBmp24(data + "/" + def.MaskFile(frame), pixels.mask);
                WriteBmp24(data + "/" + def.ImageFile(frame), pixels.image);
                files += 2;
                sheetEntries.push_back({&def, frame, std::move(pixels)});
            }
        }
        WriteIcons(icons, kit);
        WriteContactSheet(sheet, sheetEntries);
        std::printf("clavorune-pictures: %u bitmaps in %s, icons in %s, contact sheet %s\n", files,
                    data.c_str(), icons.c_str(), sheet.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clavorune-pictures: %s\n", e.what());
        return 1;
    }
    // Cairo's and fontconfig's caches live to the end of the process; free
    // them so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
