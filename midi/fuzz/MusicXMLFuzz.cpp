// Any bytes as a MusicXML score (or a compressed one, when they begin as a
// zip archive does): parsed, imported into a score as the song tool and the
// library do, and exported again. Errors are expected; crashes, hangs,
// leaks and undefined behaviour are not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Error.h"
#include "midi/MIDIEventList.h"
#include "midi/musicxml/MusicXMLImport.h"
#include "score/StaffObjectArray.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BG_StaffObjectArray score;
    try {
        BG_MusicXMLImport::ImportBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                       BG_MusicXMLImportOptions(), score);
        BG_MIDIEventList events;
        events.ReadScore(score);
    } catch (const BG_Error&) {
    }
    return 0;
}
