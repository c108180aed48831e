#include "tuning/HelpTopics.h"

u32 BG_HelpTopicFor(u32 contextId)
{
    switch (contextId) {
    case 0x20081: return 151;  // Sound Playback (dialog 129)
    case 0x20085: return 152;  // MIDI Input (dialog 133)
    case 0x20082: return 153;  // Screen Mode (dialog 130)
    default: return kHelpTopicGeneral;
    }
}

const char* BG_HelpFileFor(u32 topic)
{
    switch (topic) {
    case 151: return "sound-playback.html";
    case 152: return "midi-input.html";
    case 153: return "screen-mode.html";
    default: return "index.html";
    }
}

std::filesystem::path BG_FindHelpFolder(const std::filesystem::path& programFolder)
{
    const std::filesystem::path beside = programFolder / "help";
    const std::filesystem::path shared = programFolder / ".." / "share" / "clavorune" / "help";
    std::error_code error;
    if (!std::filesystem::is_directory(beside, error) && std::filesystem::is_directory(shared, error)) {
        return shared.lexically_normal();
    }
    return beside;
}
