#include "midi/import/MIDIImportOptions.h"

#include <cctype>
#include <cstdlib>

#include "base/Error.h"
#include "base/Format.h"

namespace {

u32 ParsePitch(const std::string& text)
{
    char* end = nullptr;
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        unsigned long value = std::strtoul(text.c_str(), &end, 10);
        if (*end == '\0' && value <= 127) return static_cast<u32>(value);
    } else if (!text.empty()) {
        static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A to G
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (letter >= 'A' && letter <= 'G') {
            int pitch = kSteps[letter - 'A'];
            std::size_t at = 1;
            if (at < text.size() && text[at] == '#') ++pitch, ++at;
            else if (at < text.size() && (text[at] == 'b')) --pitch, ++at;
            long octave = std::strtol(text.c_str() + at, &end, 10);
            if (end != text.c_str() + at && *end == '\0') {
                long value = (octave + 1) * 12 + pitch;
                if (value >= 0 && value <= 127) return static_cast<u32>(value);
            }
        }
    }
    throw BG_Error(BG_Format("--hands split=%s: a split pitch is a number from 0 to 127 or a name such as C4",
                             text.c_str()));
}

}  // namespace

void BG_MIDIImportOptions::SetHands(const std::string& text)
{
    if (text == "auto") mHands = Hands::Auto;
    else if (text == "tracks") mHands = Hands::Tracks;
    else if (text == "channels") mHands = Hands::Channels;
    else if (text.rfind("split=", 0) == 0) {
        mSplitPitch = ParsePitch(text.substr(6));
        mHands = Hands::Split;
    } else {
        throw BG_Error(BG_Format("--hands %s: use auto, tracks, channels or split=PITCH", text.c_str()));
    }
}

void BG_MIDIImportOptions::SetTracks(const std::string& text)
{
    mTracks = BG_ParseNumberList(text, "--tracks", "track");
}

std::vector<u32> BG_ParseNumberList(const std::string& text, const char* option, const char* what)
{
    std::vector<u32> numbers;
    std::size_t at = 0;
    auto number = [&]() -> u32 {
        std::size_t from = at;
        u64 value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value <= 65535)
            value = value * 10 + u64(text[at++] - '0');
        if (at == from || value == 0 || value > 65535)
            throw BG_Error(BG_Format("%s %s: a list of %s numbers from 1, such as 1,3-4", option, text.c_str(), what));
        return static_cast<u32>(value);
    };
    while (true) {
        u32 first = number();
        u32 last = first;
        if (at < text.size() && text[at] == '-') {
            ++at;
            last = number();
        }
        if (last < first || last - first > 65535)
            throw BG_Error(BG_Format("%s %s: a range runs from low to high", option, text.c_str()));
        for (u32 n = first; n <= last; ++n) numbers.push_back(n);
        if (at == text.size()) break;
        if (text[at] != ',') number();  // reports the list as malformed
        ++at;
    }
    return numbers;
}
