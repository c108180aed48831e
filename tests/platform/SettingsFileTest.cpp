#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "platform/FileIO.h"
#include "platform/SettingsFile.h"
#include "common/TempFolder.h"

namespace {

using Value = BG_SettingsValue;

TEST(SettingsText, ParsesStringsAndNumbers)
{
    BG_SettingsText settings;
    std::string complaint;
    ASSERT_TRUE(settings.Parse("\xEF\xBB\xBF; comment\r\n"
                               "[Tarnwickhold\\Clavorune\\2]\r\n"
                               "\n"
                               "\"MIDI Out\"=\"Clavorune Synthesizer\"\r\n"
                               "  \"Full Screen\" = dword:0000000A  \n"
                               "\"Display Mode\"=DWORD:ffffffff\n"
                               "# also a comment\n"
                               "\"Empty\"=\"\"",
                               complaint))
        << complaint;
    EXPECT_EQ(*settings.Find("MIDI Out"), Value::String("Clavorune Synthesizer"));
    EXPECT_EQ(*settings.Find("Full Screen"), Value::Number(10));
    EXPECT_EQ(*settings.Find("Display Mode"), Value::Number(0xFFFFFFFF));
    EXPECT_EQ(*settings.Find("Empty"), Value::String(""));
    EXPECT_EQ(settings.Find("full screen"), nullptr);
}

TEST(SettingsText, LinesThatDoNotParseAreNamedByNumber)
{
    struct Case {
        std::string line;
        const char* complaint;
    };
    const Case cases[] = {
        {"\"A\"=dword:123456789", "line 2: dword: needs 1 to 8 hexadecimal digits"},
        {"\"A\"=dword:", "line 2: dword: needs 1 to 8 hexadecimal digits"},
        {"\"A\"=dword:12g4", "line 2: dword: needs 1 to 8 hexadecimal digits"},
        {"\"A\"=\"open", "line 2: a quoted text has no closing quote"},
        {"\"A\"=\"x\" y", "line 2: text after the closing quote"},
        {"\"A\"=\"x\\", "line 2: a backslash ends the line"},
        {"\"A\"=\"\\q\"", "line 2: unknown escape \\q"},
        {"\"A\"=\"\\x4\"", "line 2: \\x needs two hexadecimal digits"},
        {"\"A\"=\"\\x00\"", "line 2: \\x00 (a NUL byte) cannot be stored"},
        {"\"A\"=hex:01,02", "line 2: a value must be \"text\" or dword:hexadecimal"},
        {"\"A\"=", "line 2: a value must be \"text\" or dword:hexadecimal"},
        {"\"A\"", "line 2: expected = after the value name"},
        {"A=dword:1", "line 2: expected a quoted value name"},
        {"[Tarnwickhold", "line 2: a section line must end with ]"},
        {"\"Z\"=dword:1", "line 2: the value \"Z\" appears twice"},
        {std::string("\"A\"=\"a\0b\"", 9), "line 2: a NUL byte"},
    };
    for (const Case& c : cases) {
        BG_SettingsText settings;
        std::string complaint;
        const std::string text = "\"Z\"=dword:0\n" + c.line + "\n\"B\"=\"b\"\n";
        EXPECT_FALSE(settings.Parse(text, complaint)) << c.line;
        EXPECT_EQ(complaint, c.complaint) << c.line;
    }
}

TEST(SettingsText, EscapesRoundTripAndKeepTheFileOneValueALine)
{
    const std::string texts[] = {
        "back\\slash and \"quotes\"",
        "two\nlines\r\tand a tab",
        "F\xC3\xBCr Elise \xE2\x80\x94 \xE7\xB7\xB4\xE7\xBF\x92",  // UTF-8 stays as it is
        "\x01\x1f\x7f",
        "not UTF-8: \xFF \xC3 \xED\xA0\x80 \xF4\x90\x80\x80",
        "",
    };
    BG_SettingsText settings;
    for (size_t i = 0; i < std::size(texts); ++i) {
        settings.Set("Value " + std::to_string(i), Value::String(texts[i]));
    }
    settings.Set("Name with \"quote\" and \\", Value::Number(7));
    const std::string file = settings.Serialize();

    BG_SettingsText reread;
    std::string complaint;
    ASSERT_TRUE(reread.Parse(file, complaint)) << complaint << "\n" << file;
    for (size_t i = 0; i < std::size(texts); ++i) {
        ASSERT_NE(reread.Find("Value " + std::to_string(i)), nullptr);
        EXPECT_EQ(reread.Find("Value " + std::to_string(i))->mText, texts[i]) << i;
    }
    EXPECT_EQ(*reread.Find("Name with \"quote\" and \\"), Value::Number(7));
    // One comment line, then one line for each value; no byte below 0x20
    // but the line ends, and only the UTF-8 that was given.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), static_cast<long>(std::size(texts) + 2));
    EXPECT_EQ(std::count_if(file.begin(), file.end(), [](char c) { return c != '\n' && static_cast<unsigned char>(c) < 0x20; }), 0);
    EXPECT_EQ(BG_SettingsText::FormatLine("MIDI Out", Value::String("a\"b\\c")), "\"MIDI Out\"=\"a\\\"b\\\\c\"");
    EXPECT_EQ(BG_SettingsText::FormatLine("Full Screen", Value::Number(0)), "\"Full Screen\"=dword:00000000");
    EXPECT_NE(file.find("\\xff \\xc3 \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"), std::string::npos) << file;
}

TEST(SettingsText, SetKeepsCommentsAndOtherLinesAndChangesTypeInPlace)
{
    BG_SettingsText settings;
    std::string complaint;
    ASSERT_TRUE(settings.Parse("; mine\n[Section]\n\"A\"=dword:1\n\n\"B\" = \"kept as I wrote it\"\n", complaint));
    settings.Set("A", Value::String("now a string"));
    settings.Set("C", Value::Number(3));
    EXPECT_EQ(settings.Serialize(),
              "; mine\n[Section]\n\"A\"=\"now a string\"\n\n\"B\" = \"kept as I wrote it\"\n\"C\"=dword:00000003\n");
}

TEST(SettingsText, NulEndsAText)
{
    BG_SettingsText settings;
    settings.Set("A", Value::String(std::string("ab\0cd", 5)));
    BG_SettingsText reread;
    std::string complaint;
    ASSERT_TRUE(reread.Parse(settings.Serialize(), complaint)) << complaint;
    EXPECT_EQ(reread.Find("A")->mText, "ab");
}

class SettingsFileTest : public ::testing::Test {
protected:
    TempFolder mFolder;
    std::filesystem::path mFile = mFolder.Path() / "a" / "b" / "settings.conf";
};

TEST_F(SettingsFileTest, MissingFileIsNotAFailureButAFolderIs)
{
    BG_SettingsText settings;
    EXPECT_EQ(LoadSettingsFile(mFile, settings).mResult, BG_SettingsLoad::Result::Missing);
    std::filesystem::create_directories(mFile);  // a folder in its place
    const BG_SettingsLoad load = LoadSettingsFile(mFile, settings);
    EXPECT_EQ(load.mResult, BG_SettingsLoad::Result::Failed);
    EXPECT_NE(load.mComplaint.find(mFile.string()), std::string::npos) << load.mComplaint;
}

TEST_F(SettingsFileTest, UpdateCreatesTheFolderAndKeepsTheOtherValues)
{
    BG_SettingsText settings;
    std::string complaint;
    ASSERT_TRUE(UpdateSettingsFile(mFile, "A", Value::Number(1), settings, complaint)) << complaint;
    // Someone else writes B meanwhile; our next write must keep it.
    TempFolder::Write(mFile, TempFolder::Read(mFile) + "\"B\"=\"theirs\"\n");
    ASSERT_TRUE(UpdateSettingsFile(mFile, "A", Value::Number(2), settings, complaint)) << complaint;
    EXPECT_EQ(*settings.Find("B"), Value::String("theirs"));
    BG_SettingsText reread;
    ASSERT_EQ(LoadSettingsFile(mFile, reread).mResult, BG_SettingsLoad::Result::Loaded);
    EXPECT_EQ(*reread.Find("A"), Value::Number(2));
    EXPECT_EQ(*reread.Find("B"), Value::String("theirs"));
    EXPECT_EQ(TempFolder::Names(mFile.parent_path()), (std::set<std::string>{"settings.conf", "settings.conf.lock"}));
    EXPECT_TRUE(SyncSettingsFile(mFile, complaint)) << complaint;
}

TEST_F(SettingsFileTest, AFileThatDoesNotParseIsNeverOverwritten)
{
    const std::string broken = "\"A\"=dword:1\nthis is not a settings line\n";
    TempFolder::Write(mFile, broken);
    BG_SettingsText settings;
    std::string complaint;
    EXPECT_FALSE(UpdateSettingsFile(mFile, "A", Value::Number(2), settings, complaint));
    EXPECT_NE(complaint.find(mFile.string() + ": line 2: expected a quoted value name"), std::string::npos) << complaint;
    EXPECT_EQ(TempFolder::Read(mFile), broken);
}

TEST_F(SettingsFileTest, AFileWhereAFolderShouldBeFailsTheWrite)
{
    TempFolder::Write(mFolder.Path() / "a", "a regular file");
    BG_SettingsText settings;
    std::string complaint;
    EXPECT_FALSE(UpdateSettingsFile(mFile, "A", Value::Number(1), settings, complaint));
    EXPECT_NE(complaint.find("cannot create"), std::string::npos) << complaint;
    EXPECT_EQ(TempFolder::Read(mFolder.Path() / "a"), "a regular file");
}

TEST_F(SettingsFileTest, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporary)
{
    BG_SettingsText settings;
    std::string complaint;
    ASSERT_TRUE(UpdateSettingsFile(mFile, "A", Value::String("old"), settings, complaint)) << complaint;
    const std::string before = TempFolder::Read(mFile);

    // A file size limit makes write() fail even for root.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {};
    struct sigaction savedAction {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &savedAction), 0);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = UpdateSettingsFile(mFile, "A", Value::String(std::string(1000, 'x')), settings, complaint);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &savedAction, nullptr);

    EXPECT_FALSE(written);
    EXPECT_NE(complaint.find("cannot write"), std::string::npos) << complaint;
    EXPECT_EQ(TempFolder::Read(mFile), before);
    EXPECT_EQ(TempFolder::Names(mFile.parent_path()), (std::set<std::string>{"settings.conf", "settings.conf.lock"}));
    EXPECT_EQ(settings.Find("A")->mText, "old");
}

TEST_F(SettingsFileTest, ANewFileIsTheUsersAlone)
{
    const mode_t savedMask = umask(022);
    BG_SettingsText settings;
    std::string complaint;
    const bool written = UpdateSettingsFile(mFile, "A", Value::Number(1), settings, complaint);
    umask(savedMask);
    ASSERT_TRUE(written) << complaint;
    EXPECT_EQ(std::filesystem::status(mFile).permissions(), std::filesystem::perms(0600));
}

TEST_F(SettingsFileTest, KeepsTheAccessRightsOfTheFile)
{
    BG_SettingsText settings;
    std::string complaint;
    ASSERT_TRUE(UpdateSettingsFile(mFile, "A", Value::Number(1), settings, complaint));
    std::filesystem::permissions(mFile, std::filesystem::perms(0640));
    ASSERT_TRUE(UpdateSettingsFile(mFile, "A", Value::Number(2), settings, complaint));
    EXPECT_EQ(std::filesystem::status(mFile).permissions(), std::filesystem::perms(0640));
}

struct XdgCase {
    const char* mVariable;
    std::filesystem::path (*mFolder)();
    const char* mUnderHome;
};

void PrintTo(const XdgCase& folder, std::ostream* out)
{
    *out << folder.mVariable;
}

class UserFolders : public ::testing::TestWithParam<XdgCase> {};

TEST_P(UserFolders, FollowTheirXdgVariableThenHome)
{
    const XdgCase& folder = GetParam();
    const char* savedXdg = std::getenv(folder.mVariable);
    const char* savedHome = std::getenv("HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";

    setenv(folder.mVariable, "/somewhere/else", 1);
    setenv("HOME", "/home/learner", 1);
    EXPECT_EQ(folder.mFolder(), "/somewhere/else");
    setenv(folder.mVariable, "relative/folder", 1);  // ignored: not absolute
    EXPECT_EQ(folder.mFolder(), std::filesystem::path("/home/learner") / folder.mUnderHome);
    unsetenv(folder.mVariable);
    EXPECT_EQ(folder.mFolder(), std::filesystem::path("/home/learner") / folder.mUnderHome);
    unsetenv("HOME");
    EXPECT_FALSE(folder.mFolder().empty());  // from the password database

    savedXdg ? setenv(folder.mVariable, xdg.c_str(), 1) : unsetenv(folder.mVariable);
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

INSTANTIATE_TEST_SUITE_P(Xdg, UserFolders,
                         ::testing::Values(XdgCase{"XDG_CONFIG_HOME", UserConfigFolder, ".config"},
                                           XdgCase{"XDG_DATA_HOME", UserDataFolder, ".local/share"}),
                         [](const ::testing::TestParamInfo<XdgCase>& info) {
                             return std::string(info.param.mVariable);
                         });

TEST(ProgramFolder, IsTheFolderOfThisTest)
{
    const std::filesystem::path folder = ProgramFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / "test_settings"));
}

}  // namespace

namespace {

std::set<std::string> TemporaryFiles(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const std::string& name : TempFolder::Names(folder)) {
        if (name.starts_with(".settings.conf.")) {
            names.insert(name);
        }
    }
    return names;
}

}  // namespace

TEST_F(SettingsFileTest, ALinkIsWrittenThroughToTheFileItLeadsTo)
{
    // Settings kept with the user's other dotfiles, linked into place.
    const std::filesystem::path kept = mFolder.Path() / "dotfiles" / "clavorune.conf";
    TempFolder::Write(kept, "; mine\n\"A\"=dword:1\n");
    std::filesystem::permissions(kept, std::filesystem::perms(0640));
    std::filesystem::create_directories(mFile.parent_path());
    std::filesystem::create_symlink("../../dotfiles/clavorune.conf", mFile);

    BG_SettingsText settings;
    std::string complaint;
    ASSERT_TRUE(UpdateSettingsFile(mFile, "B", Value::String("new"), settings, complaint)) << complaint;
    EXPECT_TRUE(std::filesystem::is_symlink(mFile));
    EXPECT_EQ(TempFolder::Read(kept), "; mine\n\"A\"=dword:1\n\"B\"=\"new\"\n");
    EXPECT_EQ(std::filesystem::status(kept).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(TemporaryFiles(kept.parent_path()), std::set<std::string>{});
    EXPECT_TRUE(SyncSettingsFile(mFile, complaint)) << complaint;

    // A link that leads nowhere yet makes its file; one that goes round in
    // circles is refused.
    std::filesystem::remove(kept);
    ASSERT_TRUE(UpdateSettingsFile(mFile, "C", Value::Number(3), settings, complaint)) << complaint;
    EXPECT_TRUE(std::filesystem::is_symlink(mFile));
    EXPECT_NE(TempFolder::Read(kept).find("\"C\"=dword:00000003"), std::string::npos);
    std::filesystem::remove(mFile);
    std::filesystem::create_symlink("settings.conf", mFile);
    EXPECT_FALSE(UpdateSettingsFile(mFile, "C", Value::Number(4), settings, complaint));
    EXPECT_NE(complaint.find("too many levels of symbolic links"), std::string::npos) << complaint;
}

TEST_F(SettingsFileTest, AFileMadeReadOnlyIsNotWrittenAndSaysWhy)
{
    const std::string mine = "\"A\"=dword:1\n";
    TempFolder::Write(mFile, mine);
    std::filesystem::permissions(mFile, std::filesystem::perms(0444));
    EXPECT_NE(SettingsFileWriteRefusal(mFile).find(mFile.string() + " is read-only (its permissions are 0444)"),
              std::string::npos);
    BG_SettingsText settings;
    std::string complaint;
    EXPECT_FALSE(UpdateSettingsFile(mFile, "A", Value::Number(2), settings, complaint));
    EXPECT_NE(complaint.find("is read-only"), std::string::npos) << complaint;
    EXPECT_EQ(TempFolder::Read(mFile), mine);
    EXPECT_EQ(std::filesystem::status(mFile).permissions(), std::filesystem::perms(0444));
    EXPECT_EQ(TemporaryFiles(mFile.parent_path()), std::set<std::string>{});

    std::filesystem::permissions(mFile, std::filesystem::perms(0644));
    EXPECT_EQ(SettingsFileWriteRefusal(mFile), "");
    EXPECT_EQ(SettingsFileWriteRefusal(mFolder.Path() / "none"), "") << "a file yet to be made may be written";
}

TEST_F(SettingsFileTest, OnlyRegularFilesOfASaneSizeAreRead)
{
    std::filesystem::create_directories(mFile.parent_path());
    struct Case {
        const char* mWhat;
        std::function<void()> mMake;
        const char* mReason;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(mFile.c_str(), 0600), 0); }, "Not a regular file"},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", mFile); }, "Not a regular file"},
        // Sparse: the size is there at once, without the disk it would take.
        {"a file of 185 MB",
         [&] {
             TempFolder::Write(mFile, "\"A\"=dword:1\n");
             std::filesystem::resize_file(mFile, 185u << 20);
         },
         "the file has 193986560 bytes, more than 1048576"},
    };
    for (const Case& test : cases) {
        std::filesystem::remove(mFile);
        test.mMake();
        BG_SettingsText settings;
        const BG_SettingsLoad load = LoadSettingsFile(mFile, settings);
        EXPECT_EQ(load.mResult, BG_SettingsLoad::Result::Failed) << test.mWhat;
        EXPECT_NE(load.mComplaint.find(mFile.string()), std::string::npos) << load.mComplaint;
        EXPECT_NE(load.mComplaint.find(test.mReason), std::string::npos) << load.mComplaint;
    }
    // Exactly the most is still a settings file.
    std::filesystem::remove(mFile);
    TempFolder::Write(mFile, "\"A\"=\"" + std::string(kMostSettingsBytes - 8, 'a') + "\"\n");
    BG_SettingsText settings;
    EXPECT_EQ(LoadSettingsFile(mFile, settings).mResult, BG_SettingsLoad::Result::Loaded);
}

TEST_F(SettingsFileTest, SeveralValuesGoInOneWrite)
{
    BG_SettingsText settings;
    std::string complaint;
    ASSERT_TRUE(UpdateSettingsFile(mFile, "Other", Value::Number(7), settings, complaint)) << complaint;
    const std::vector<BG_SettingsChange> changes = {{"Current Book", Value::String("Classics")},
                                                    {"Current Song", Value::String("Lullaby")},
                                                    {"Metronome", Value::Number(1)}};
    ASSERT_TRUE(UpdateSettingsFile(mFile, changes, settings, complaint)) << complaint;
    BG_SettingsText reread;
    ASSERT_EQ(LoadSettingsFile(mFile, reread).mResult, BG_SettingsLoad::Result::Loaded);
    for (const BG_SettingsChange& change : changes) {
        EXPECT_EQ(*reread.Find(change.mName), change.mValue) << change.mName;
    }
    EXPECT_EQ(*reread.Find("Other"), Value::Number(7));
}

TEST_F(SettingsFileTest, OnlyAbandonedTemporaryFilesAreRemoved)
{
    TempFolder::Write(mFile, "\"A\"=dword:1\n");
    const std::filesystem::path folder = mFile.parent_path();
    // Left by a killed writer: written half-way, and one killed before it
    // wrote anything an hour ago.
    TempFolder::Write(folder / ".settings.conf.Ab12Cd", "\"A\"=dw");
    TempFolder::Write(folder / ".settings.conf.Zz99zz", "");
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(folder / ".settings.conf.Zz99zz", anHourAgo);
    // A writer's file made this moment, not yet locked; a live writer's
    // file; and files that are not ours.
    TempFolder::Write(folder / ".settings.conf.Young1", "");
    BG_AtomicFile live;
    ASSERT_TRUE(live.Begin(mFile.string()));
    ASSERT_TRUE(live.Prepare("\"A\"=dword:2\n"));
    for (const char* name : {".other.conf.Ab12Cd", ".settings.conf.toolong1", "settings.conf.Ab12Cd"}) {
        TempFolder::Write(folder / name, "x");
    }

    RemoveAbandonedSettingsFiles(mFile);
    const std::string liveName = std::filesystem::path(live.TemporaryName()).filename().string();
    EXPECT_EQ(TempFolder::Names(folder),
              (std::set<std::string>{"settings.conf", ".settings.conf.Young1", liveName, ".other.conf.Ab12Cd",
                                     ".settings.conf.toolong1", "settings.conf.Ab12Cd"}));
    ASSERT_TRUE(live.Publish());
    EXPECT_EQ(TempFolder::Read(mFile), "\"A\"=dword:2\n");
}
