// convert SONG.msc: the text song as SONG.kvs and SONG.mid beside it.
#include "base/Error.h"
#include "midi/SongFilePair.h"
#include "play/SongLoader.h"
#include "score/StaffObjectArray.h"
#include "base/Format.h"
#include "tools/song/SongTool.h"

namespace {

int Convert(const std::vector<std::string>& arguments)
{
    const std::string& source = arguments[0];
    if (!BG_HasExtension(source, "msc"))
        throw BG_Error(BG_Format("convert needs a text song ending in .msc, not %s", source.c_str()));
    BG_StaffObjectArray score;
    // Everything that can be wrong with the song shows before a file is
    // touched, a song the game would refuse to draw too.
    BG_SongLoader::Load(source, score);
    // Both files are complete on disk before either replaces anything.
    BG_SongFilePair files;
    files.Write(BG_WithExtension(source, "kvs"), BG_WithExtension(source, "mid"), score);
    return 0;
}

BG_SongCommandEntry entry({"convert", "SONG.msc", "writes SONG.kvs and SONG.mid beside the text song", Convert, 1});

}  // namespace
