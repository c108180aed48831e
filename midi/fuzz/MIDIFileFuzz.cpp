// Any bytes as a Standard MIDI File: read, imported into a score as the
// song tool and the library do, and exported again. Errors are expected;
// crashes, hangs, leaks and undefined behaviour are not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Error.h"
#include "midi/MIDIEventList.h"
#include "midi/MIDIFileReader.h"
#include "midi/MIDIImport.h"
#include "score/StaffObjectArray.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BG_StaffObjectArray score;
    try {
        BG_MIDISequence sequence =
            BG_MIDIFileReader::ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
        BG_MIDIImport::Import(sequence, BG_MIDIImportOptions(), score);
        BG_MIDIEventList events;
        events.ReadScore(score);
    } catch (const BG_Error&) {
    }
    return 0;
}
