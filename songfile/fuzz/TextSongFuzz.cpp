// Any text as a text song: read, prepared as the game prepares a song, and
// converted to MIDI events; the description is read as well.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Error.h"
#include "midi/MIDIEventList.h"
#include "score/StaffObjectArray.h"
#include "songfile/TextStaffObjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    BG_StaffObjectArray score;
    BG_TextStaffObjectFile file;
    try {
        file.ReadText("fuzz.msc", text, score);
        score.Rebuild();
        score.ArrangeObjects();
        BG_MIDIEventList events;
        events.ReadScore(score);
    } catch (const BG_Error&) {
    }
    try {
        file.OpenForReadingText("fuzz.msc", text);
        file.ReadSongHeader();
    } catch (const BG_Error&) {
    }
    return 0;
}
