// check SONG...: reports what would trouble a learner in each song, one
// line a finding, and a song the game would refuse to open; exits with 1
// when there is any.
#include <cstdio>
#include <exception>
#include <limits>

#include "base/Error.h"
#include "play/SongLoader.h"
#include "score/StaffObjectArray.h"
#include "tools/song/SongCheck.h"
#include "tools/song/SongTool.h"

namespace {

int Check(const std::vector<std::string>& arguments)
{
    int status = 0;
    for (const std::string& fileName : arguments) {
        // One song that does not read does not stop the check of the others.
        try {
            BG_StaffObjectArray score;
            BG_SongLoader::Read(fileName, score);
            BG_SongLoader::Prepare(score);
            for (const BG_SongFinding& finding : BG_CheckSong(score)) {
                std::printf("%s: %s\n", fileName.c_str(), BG_DescribeFinding(finding).c_str());
                status = 1;
            }
            // The game's own test: a song it would refuse to open.
            try {
                BG_SongLoader::CheckCanBeDrawn(score);
            } catch (const BG_Error& error) {
                std::fprintf(stderr, "%s: the game refuses it: %s\n", fileName.c_str(), error.c_str());
                status = 1;
            }
        } catch (const BG_Error& error) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        } catch (const BG_SEException& exception) {
            std::fprintf(stderr, "%s: %s\n", fileName.c_str(), StatusText(exception.Code()));
            status = 1;
        } catch (const std::exception& exception) {
            std::fprintf(stderr, "%s: %s\n", fileName.c_str(), ExceptionText(exception));
            status = 1;
        }
    }
    return status;
}

BG_SongCommandEntry entry({"check", "SONG...",
                           "reports unfilled measures, broken ties, notes far off the staff, extreme tempos "
                           "and songs the game refuses",
                           Check, 1,
                           std::numeric_limits<std::size_t>::max()});

}  // namespace
