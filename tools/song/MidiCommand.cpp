// midi SONG.kvs OUT.mid: a song as a Standard MIDI File.
#include "midi/MIDIFile.h"
#include "play/SongLoader.h"
#include "score/StaffObjectArray.h"
#include "tools/song/SongTool.h"

namespace {

int Midi(const std::vector<std::string>& arguments)
{
    BG_StaffObjectArray score;
    BG_SongLoader::Read(arguments[0], score);
    BG_SongLoader::Prepare(score);
    BG_MIDIFile midi;
    midi.WriteScore(arguments[1], score);
    return 0;
}

BG_SongCommandEntry entry({"midi", "SONG.kvs|SONG.msc|SONG.mid|SONG.musicxml|SONG.xml|SONG.mxl OUT.mid", "exports a song as a Standard MIDI File", Midi, 2});

}  // namespace
