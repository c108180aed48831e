// The game program.
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include "app/Shell.h"
#include "game/ZuveDiradGame.h"
#include "platform/DataFolder.h"

int main()
{
    // The desktop starts the game in the learner's home folder; its paths
    // ("Data/...", "Songs", "icons/...") are relative to the shipped files.
    std::string complaint;
    std::error_code error;
    if (!EnterDataFolder("clavorune", complaint) && !std::filesystem::is_directory("Data", error)) {
        std::fprintf(stderr, "Clavorune: %s; looking in the working folder\n", complaint.c_str());
    }
    // The learner's own books go beside the shipped ones, which an
    // installation keeps read-only; the library lists both.
    const std::filesystem::path learnerSongs = LearnerSongsFolder();
    if (!PrepareLearnerSongsFolder(learnerSongs, complaint)) {
        std::fprintf(stderr, "Clavorune: %s\n", complaint.c_str());
    }
    return BG_GameMain(
        [&](BG_GameHost& host) -> BG_ScreenGame* {
            auto* game = new (std::nothrow) BG_ZuveDiradGame(host);
            if (game != nullptr && !learnerSongs.empty()) {
                game->mLibraryImage.AddFolder(learnerSongs.string());
            }
            return game;
        },
        "icons/clavorune-48.png");
}
