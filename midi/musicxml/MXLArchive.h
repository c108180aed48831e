// The compressed form of a MusicXML score (.mxl): a zip archive whose
// META-INF/container.xml names the score's root file. Sizes are checked
// before anything is inflated: the archive's stated sizes first, then what
// is read, so a small file that claims or inflates to gigabytes is refused.
#pragma once

#include <string>
#include <string_view>

#include "base/Types.h"

class BG_MXLArchive {
public:
    // The most a score's text (or container.xml) may inflate to.
    static constexpr u64 kMaxRootFileSize = 64u << 20;

    // True for bytes that begin as a zip archive does.
    static bool IsArchive(std::string_view bytes);
    // The text of the archive's root file; BG_Error says what is wrong
    // (not a zip archive, no container, no root file, too large).
    static std::string RootFileText(std::string_view bytes);
};
