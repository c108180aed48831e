#include "render/Windows1252.h"

#include "platform/GlyphOutlines.h"
#include "base/Utf8.h"

namespace {

char Windows1252Code(u32 codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    for (u32 code = 0x80; code <= 0x9F; ++code) {
        const u32 unicode = BG_GlyphOutlines::Windows1252ToUnicode(static_cast<u8>(code));
        if (unicode != 0 && unicode == codePoint) {
            return static_cast<char>(code);
        }
    }
    return '?';
}

}  // namespace

bool BG_IsMappedUtf8(std::string_view text)
{
    bool beyondAscii = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            continue;
        }
        u32 codePoint;
        const std::size_t length = BG_Utf8SequenceLength(text, i, codePoint);
        if (length == 0) {
            return false;
        }
        beyondAscii = true;
        i += length - 1;
    }
    return beyondAscii;
}

void BG_ToWindows1252(std::string_view text, std::string& out)
{
    if (!BG_IsMappedUtf8(text)) {
        out.assign(text);
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            continue;
        }
        u32 codePoint = 0;
        i += BG_Utf8SequenceLength(text, i, codePoint) - 1;
        out += Windows1252Code(codePoint);
    }
}

std::string BG_ToWindows1252(std::string_view text)
{
    std::string out;
    BG_ToWindows1252(text, out);
    return out;
}
