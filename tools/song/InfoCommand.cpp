// info SONG.kvs|SONG.msc: the song in the text notation on standard output.
#include <iostream>
#include <sstream>

#include "score/StaffObjectArray.h"
#include "songfile/SongPrinter.h"
#include "tools/song/SongTool.h"

namespace {

int Info(const std::vector<std::string>& arguments)
{
    BG_StaffObjectArray score;
    BG_LoadSong(arguments[0], score);
    std::ostringstream text;
    BG_PrintSong(score, text);
    std::cout << text.str();
    return 0;
}

BG_SongCommandEntry entry({"info", "SONG.kvs|SONG.msc", "prints the header and one line per object", Info, 1});

}  // namespace
