// render SONG.kvs OUT.wav: a song played by the built-in synthesizer, as the
// game plays it to listen, into a 16-bit stereo WAV file.
#include <cstdio>

#include "midi/SongRenderer.h"
#include "play/SongLoader.h"
#include "score/StaffObjectArray.h"
#include "tools/song/SongTool.h"

namespace {

int Render(const std::vector<std::string>& arguments)
{
    BG_StaffObjectArray score;
    BG_SongLoader::Read(arguments[0], score);
    BG_SongLoader::Prepare(score);
    const BG_RenderResult result = BG_RenderSongToWav(score, arguments[1]);
    std::printf("%s: %.1f s at %u Hz\n", arguments[1].c_str(), double(result.mFrames) / result.mSampleRate,
                result.mSampleRate);
    return 0;
}

BG_SongCommandEntry entry({"render", "SONG.kvs|SONG.msc|SONG.mid|SONG.musicxml|SONG.xml|SONG.mxl OUT.wav",
                           "plays a song through the built-in synthesizer into a WAV file", Render, 2});

}  // namespace
