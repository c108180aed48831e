// A working folder like the stage for the scripted driver (the stage's
// Data/ linked, its settings file copied) with one song, written from the
// text notation as a binary song into the book "Book" of its library.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/TextStaffObjectFile.h"

// Makes work and answers the song's path. Raises when the stage is unknown.
inline std::string BG_MakeScriptWorkFolder(const std::filesystem::path& work, const char* songText)
{
    namespace fs = std::filesystem;
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    if (stage == nullptr) {
        throw std::runtime_error("CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)");
    }
    fs::create_directories(work / "Songs/Book");
    fs::create_symlink(fs::path(stage) / "Data", work / "Data");
    fs::copy_file(fs::path(stage) / "settings.conf", work / "settings.conf");
    BG_StaffObjectArray score;
    BG_TextStaffObjectFile reader;
    reader.ReadText("song.msc", songText, score);
    const std::string songPath = (work / "Songs/Book/song.kvs").string();
    BG_BinStaffObjectFile writer;
    writer.Write(songPath, score);
    return songPath;
}
