// Any bytes as a binary song: read, prepared as the game prepares a song,
// and converted to MIDI events. Errors are expected; crashes, hangs, leaks
// and undefined behaviour are not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Error.h"
#include "midi/MIDIEventList.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    try {
        file.ReadBytes("fuzz.kvs", std::string(reinterpret_cast<const char*>(data), size), score);
        score.Rebuild();
        score.ArrangeObjects();
        BG_MIDIEventList events;
        events.ReadScore(score);
    } catch (const BG_Error&) {
    }
    return 0;
}
