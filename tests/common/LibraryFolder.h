// A song library on disk for tests: a fresh folder with books and songs.
#pragma once

#include <filesystem>
#include <string>

#include "songfile/SongBytes.h"
#include "common/TempFolder.h"

class BG_LibraryFolder {
public:
    BG_LibraryFolder() { std::filesystem::create_directories(Library()); }

    std::string Library() const { return mFolder.Path("Songs"); }
    void Book(const std::string& name) const { std::filesystem::create_directories(Library() + "/" + name); }
    // A binary song with that header in book/fileName.
    void Song(const std::string& book, const std::string& fileName, const std::string& title,
              const std::string& author) const
    {
        Book(book);
        TempFolder::Write(Library() + "/" + book + "/" + fileName, SongBytes().Header(120, 0, title, author).mBytes);
    }
    void File(const std::string& book, const std::string& fileName, const std::string& bytes) const
    {
        Book(book);
        TempFolder::Write(Library() + "/" + book + "/" + fileName, bytes);
    }

private:
    TempFolder mFolder;
};
