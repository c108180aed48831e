// A fresh folder under $TMPDIR (or /tmp) for one test, removed with
// everything in it afterwards, and small whole-file helpers.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/clavorune-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed for " + pattern);
        }
        mPath = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    const std::filesystem::path& Path() const { return mPath; }
    // A file or folder inside, as a string for APIs that take one.
    std::string Path(const std::string& name) const { return (mPath / name).string(); }
    std::string Folder() const { return mPath.string(); }

    // Names of everything in the folder, sorted.
    std::vector<std::string> Entries() const
    {
        const std::set<std::string> names = Names(mPath);
        return {names.begin(), names.end()};
    }
    static std::set<std::string> Names(const std::filesystem::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces the file's contents, creating its folders first.
    static void Write(const std::filesystem::path& path, const std::string& bytes)
    {
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path());
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path mPath;
};

// Runs a test inside a fresh temporary folder with a Data/ sub-folder, the
// layout the game's relative picture paths expect; the previous working
// folder comes back afterwards.
class WorkingFolder {
public:
    WorkingFolder() : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::create_directories(mFolder.Path() / "Data");
        std::filesystem::current_path(mFolder.Path());
    }
    ~WorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(mPrevious, ignored);
    }
    const std::filesystem::path& Path() const { return mFolder.Path(); }

private:
    std::filesystem::path mPrevious;
    TempFolder mFolder;
};
