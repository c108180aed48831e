// `cmake --install` into a fresh prefix, and the installed tree as the
// desktop, the manual and a user at a shell meet it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <regex>

#include "common/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct CommandRun {
    int mStatus = -1;
    std::string mOutput;  // standard output and error together
};

// Runs a shell command in `folder`.
CommandRun RunIn(const fs::path& folder, const std::string& command)
{
    CommandRun run;
    const std::string line = "cd " + Quote(folder.string()) + " && " + command + " 2>&1";
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.mOutput += buffer;
        const int raw = pclose(pipe);
        run.mStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return run;
}

// The value of `key` in a desktop entry or the first match of a pattern.
std::string Match(const std::string& text, const std::string& pattern)
{
    std::smatch found;
    return std::regex_search(text, found, std::regex(pattern)) ? found[1].str() : std::string();
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    return files;
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sPrefix = std::make_unique<TempFolder>();
        sInstall = RunIn(sPrefix->Path(), Quote(CLAVORUNE_CMAKE) + " --install " + Quote(CLAVORUNE_BUILD_DIR) +
                                               " --prefix " + Quote(Prefix().string()));
    }
    static void TearDownTestSuite() { sPrefix.reset(); }
    void SetUp() override { ASSERT_EQ(sInstall.mStatus, 0) << sInstall.mOutput; }

    static fs::path Prefix() { return sPrefix->Path() / "prefix"; }
    static fs::path Shared() { return Prefix() / "share/clavorune"; }

    static inline std::unique_ptr<TempFolder> sPrefix;
    static inline CommandRun sInstall;
};

TEST_F(Installed, ProgramsGoToBinAndTheirFilesToShareClavorune)
{
    for (const char* program : {"clavorune", "clavorune-tuning", "clavorune-song", "clavorune-snapshot"}) {
        struct stat info {};
        ASSERT_EQ(stat((Prefix() / "bin" / program).c_str(), &info), 0) << program;
        EXPECT_EQ(info.st_mode & 0777, 0755u) << program;
    }
    for (const char* file : {"Data/French Song Demo.kvs", "Data/do_mask.bmp", "Data/do_image.bmp",
                             "icons/clavorune-48.png", "icons/clavorune-tuning-48.png", "help/index.html",
                             "help/screen-mode.html", "settings.conf"}) {
        EXPECT_TRUE(fs::is_regular_file(Shared() / file)) << file;
    }
    EXPECT_TRUE(fs::is_directory(Shared() / "Songs"));
    // Every picture of the stage, and the installation's settings as shipped.
    const fs::path stage = std::getenv("CLAVORUNE_STAGE_DIR");
    for (const char* folder : {"Data", "help", "icons"}) {
        EXPECT_EQ(TempFolder::Names(Shared() / folder), TempFolder::Names(stage / folder)) << folder;
    }
    // The shipped books: each song of data/songs/<book>/ as a binary song,
    // and the book's course order, and nothing else.
    std::set<std::string> books;
    for (const fs::directory_entry& book : fs::directory_iterator(fs::path(CLAVORUNE_SOURCE_TREE) / "data/songs")) {
        if (!book.is_directory()) continue;
        books.insert(book.path().filename().string());
        std::set<std::string> songs = {"order.txt"};
        for (const fs::path& song : FilesIn(book.path(), ".msc")) songs.insert(song.stem().string() + ".kvs");
        EXPECT_EQ(TempFolder::Names(Shared() / "Songs" / book.path().filename()), songs) << book.path().filename();
    }
    EXPECT_FALSE(books.empty());
    EXPECT_EQ(TempFolder::Names(Shared() / "Songs"), books);
    EXPECT_EQ(TempFolder::Read(Shared() / "settings.conf"),
              TempFolder::Read(fs::path(CLAVORUNE_SOURCE_TREE) / "data/settings/settings.conf"));
    // Nothing of the build's own: no tests, benchmarks or build tools.
    EXPECT_EQ(TempFolder::Names(Prefix()), (std::set<std::string>{"bin", "share"}));
    EXPECT_EQ(TempFolder::Names(Prefix() / "bin"),
              (std::set<std::string>{"clavorune", "clavorune-tuning", "clavorune-song", "clavorune-snapshot"}));
}

TEST_F(Installed, DesktopEntriesValidateAndNameAnInstalledProgramAndIcon)
{
    const std::vector<fs::path> entries = FilesIn(Prefix() / "share/applications", ".desktop");
    ASSERT_FALSE(entries.empty());
    for (const fs::path& entry : entries) {
        const CommandRun check = RunIn(sPrefix->Path(), "desktop-file-validate " + Quote(entry.string()));
        EXPECT_EQ(check.mStatus, 0) << entry << "\n" << check.mOutput;
        EXPECT_EQ(check.mOutput, "") << "hints or warnings for " << entry;
        const std::string text = TempFolder::Read(entry);
        const std::string program = Match(text, "\nExec=([^ \n]+)");
        EXPECT_TRUE(fs::is_regular_file(Prefix() / "bin" / program)) << entry << " starts " << program;
        const std::string icon = Match(text, "\nIcon=([^\n]+)");
        for (const char* size : {"48x48", "256x256"}) {
            EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/icons/hicolor" / size / "apps" / (icon + ".png")))
                << entry << " shows the icon " << icon << " at " << size;
        }
        // The window's class, which the desktop matches to the entry, is
        // the program's name.
        EXPECT_EQ(Match(text, "\nStartupWMClass=([^\n]+)"), program) << entry;
    }
}

TEST_F(Installed, TheGamesMetadataValidatesAndLaunchesItsDesktopEntry)
{
    const std::vector<fs::path> files = FilesIn(Prefix() / "share/metainfo", ".xml");
    ASSERT_EQ(files.size(), 1u);
    const fs::path& metainfo = files.front();
    const CommandRun check = RunIn(sPrefix->Path(), "appstreamcli validate --no-net --strict " + Quote(metainfo.string()));
    EXPECT_EQ(check.mStatus, 0) << check.mOutput;
    const std::string text = TempFolder::Read(metainfo);
    const std::string id = Match(text, "<id>([^<]+)</id>");
    EXPECT_EQ(metainfo.filename(), id + ".metainfo.xml");
    const std::string launchable = Match(text, "<launchable type=\"desktop-id\">([^<]+)</launchable>");
    EXPECT_EQ(launchable, id + ".desktop");
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/applications" / launchable)) << launchable;
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "bin" / Match(text, "<binary>([^<]+)</binary>")));
    EXPECT_EQ(Match(text, "<release version=\"([^\"]+)\""), CLAVORUNE_VERSION);
}

TEST_F(Installed, EveryProgramHasAManualPageThatReadsWithoutWarnings)
{
    for (const fs::directory_entry& program : fs::directory_iterator(Prefix() / "bin")) {
        const std::string name = program.path().filename().string();
        std::vector<fs::path> pages;
        for (const char* section : {"1", "6"}) {
            const fs::path page = Prefix() / "share/man" / (std::string("man") + section) / (name + "." + section + ".gz");
            if (fs::exists(page)) pages.push_back(page);
        }
        ASSERT_EQ(pages.size(), 1u) << name;
        // As Debian's checks read a manual page: every warning of the
        // formatter is printed.
        const CommandRun shown = RunIn(sPrefix->Path(), "LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l " +
                                                     Quote(pages.front().string()) + " >/dev/null");
        EXPECT_EQ(shown.mStatus, 0) << name << "\n" << shown.mOutput;
        EXPECT_EQ(shown.mOutput, "") << name;
        const CommandRun text = RunIn(sPrefix->Path(), "MANWIDTH=80 man -l " + Quote(pages.front().string()));
        EXPECT_NE(text.mOutput.find(name), std::string::npos);
        EXPECT_NE(text.mOutput.find(CLAVORUNE_VERSION), std::string::npos) << "the version is filled in\n" << text.mOutput;
    }
}

TEST_F(Installed, TheSongToolWorksOnPathsOfTheFolderItWasStartedIn)
{
    TempFolder work;
    TempFolder::Write(work.Path() / "Mine.msc", "TITLE Mine\nAUTHOR Me\nNOTE 60 0 16 0\nNOTE 62 0 16 16\n");
    const CommandRun convert = RunIn(work.Path(), Quote((Prefix() / "bin/clavorune-song").string()) + " convert Mine.msc");
    ASSERT_EQ(convert.mStatus, 0) << convert.mOutput;
    EXPECT_TRUE(fs::is_regular_file(work.Path() / "Mine.kvs"));
    EXPECT_TRUE(fs::is_regular_file(work.Path() / "Mine.mid"));
}

TEST_F(Installed, TheSnapshotToolDrawsWithTheInstalledPicturesFromAnyFolder)
{
    TempFolder work;
    const fs::path snapshot = Prefix() / "bin/clavorune-snapshot";
    const CommandRun card = RunIn(work.Path(), Quote(snapshot.string()) + " --size 320x240 testcard card.png");
    ASSERT_EQ(card.mStatus, 0) << card.mOutput;
    EXPECT_GT(fs::file_size(work.Path() / "card.png"), 1000u);
    // The built-in song as a path of the user's folder.
    fs::copy_file(Shared() / "Data/French Song Demo.kvs", work.Path() / "Demo.kvs");
    const CommandRun song = RunIn(work.Path(), Quote(snapshot.string()) + " --size 320x240 Demo.kvs song.png");
    ASSERT_EQ(song.mStatus, 0) << song.mOutput;
    EXPECT_GT(fs::file_size(work.Path() / "song.png"), 1000u);
}

}  // namespace
