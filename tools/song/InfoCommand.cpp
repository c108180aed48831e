// info SONG.kvs|SONG.msc: the song in the text notation on standard output.
// info SONG.mid|SONG.musicxml|SONG.xml|SONG.mxl: what the import makes of a
// MIDI file or a MusicXML score.
#include <iostream>
#include <sstream>

#include "midi/MIDIImport.h"
#include "midi/musicxml/MusicXMLImport.h"
#include "play/SongLoader.h"
#include "score/StaffObjectArray.h"
#include "songfile/SongPrinter.h"
#include "tools/song/SongTool.h"

namespace {

int Info(const std::vector<std::string>& arguments)
{
    BG_StaffObjectArray score;
    std::ostringstream text;
    if (BG_MIDIImport::IsMIDIFileName(arguments[0])) {
        BG_MIDIImport::ImportFile(arguments[0], BG_MIDIImportOptions(), score).Print(text);
        std::cout << text.str();
        return 0;
    }
    if (BG_MusicXMLImport::IsMusicXMLFileName(arguments[0])) {
        BG_MusicXMLImport::ImportFile(arguments[0], BG_MusicXMLImportOptions(), score).Print(text);
        std::cout << text.str();
        return 0;
    }
    BG_SongLoader::Read(arguments[0], score);
    BG_PrintSong(score, text);
    std::cout << text.str();
    return 0;
}

BG_SongCommandEntry entry({"info", "SONG.kvs|SONG.msc|SONG.mid|SONG.musicxml|SONG.xml|SONG.mxl",
                           "prints the header and one line per object; for a MIDI file or a MusicXML score, what "
                           "the import makes of it",
                           Info, 1});

}  // namespace
