// Runs a test inside a fresh temporary folder with a Data/ sub-folder, the
// layout the game's relative picture paths expect.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

class BG_TempFolder {
public:
    BG_TempFolder()
    {
        mPrevious = std::filesystem::current_path();
        mFolder = std::filesystem::temp_directory_path() / ("clavorune-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "Data");
        std::filesystem::current_path(mFolder);
    }
    ~BG_TempFolder()
    {
        std::filesystem::current_path(mPrevious);
        std::filesystem::remove_all(mFolder);
    }

private:
    std::filesystem::path mPrevious;
    std::filesystem::path mFolder;
};
