#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>
#include <cstring>
#include <functional>
#include <memory>

#include "base/Error.h"
#include "platform/Registry.h"
#include "common/KillWriter.h"
#include "common/TempFolder.h"

namespace {

// The text of the BG_Error that `action` raises ("" when it raises none).
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const BG_Error& error) {
        return error;
    }
    return "";
}

const char kOpenForReading[] =
    "Error to Open Application Registry\nfor Reading.\nPlease check Registry access permission setting";
const char kOpenForWriting[] =
    "Error to Open Application Registry\nfor Writing.\nPlease check Registry access permission setting";
const char kOpenForReadingAndWriting[] =
    "Error to Open Application Registry\nfor Reading and Writing.\nPlease check Registry access permission setting";

// The fixed text of a failure, then its reason on the next line: what the
// user reads in the box to mend the file.
void ExpectFailure(const std::string& error, const std::string& fixed, const std::string& reason)
{
    EXPECT_EQ(error.substr(0, fixed.size() + 1), fixed + "\n") << error;
    EXPECT_NE(error.find(reason, fixed.size()), std::string::npos) << error;
}

class RegistryTest : public ::testing::Test {
protected:
    BG_Registry Store() { return BG_Registry("Clavorune", mRoot, mInstallation); }
    std::filesystem::path UserFile() const { return mRoot / "Tarnwickhold" / "Clavorune" / "2" / "settings.conf"; }
    void Install(const std::string& text) { TempFolder::Write(mInstallation, text); }

    TempFolder mFolder;
    std::filesystem::path mRoot = mFolder.Path() / "config";
    std::filesystem::path mInstallation = mFolder.Path() / "share" / "settings.conf";
};

TEST_F(RegistryTest, ShippedFirstValues)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    ASSERT_NE(stage, nullptr);
    BG_Registry store("Clavorune", mRoot, std::filesystem::path(stage) / "settings.conf");
    store.OpenForReading();
    for (const char* flag : {"Full Screen", "Change Resolution", "Display Mode"}) {
        EXPECT_EQ(store.ReadNumber(flag), 0u) << flag;
    }
    EXPECT_EQ(store.ReadNumber("Piano Key Sound"), 1u);
    EXPECT_EQ(store.ReadNumber("ABC"), 1u);
    for (const char* name : {"MIDI Out", "MIDI Out Piano", "MIDI In", "Current Book", "Current Song"}) {
        char buffer[32] = "x";
        EXPECT_EQ(store.ReadString(name, buffer, sizeof buffer), 1u) << name;
        EXPECT_STREQ(buffer, "") << name;
    }
}

TEST_F(RegistryTest, ConstructedClosedInMode2)
{
    BG_Registry store = Store();
    EXPECT_EQ(store.mMode, 2u);
    EXPECT_EQ(store.mOpen, 0u);
    EXPECT_EQ(store.mWriteDisabled, 0u);
    EXPECT_EQ(store.mOwnerWindow, nullptr);
    EXPECT_EQ(store.mKeyPath, "Tarnwickhold/Clavorune/2");
    EXPECT_EQ(store.UserFile(), UserFile());
    EXPECT_FALSE(std::filesystem::exists(mRoot));  // nothing is made before an open
}

TEST_F(RegistryTest, DefaultStoreLivesInTheConfigFolderAndBesideTheProgram)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedText = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", mRoot.c_str(), 1);
    BG_Registry store;
    EXPECT_EQ(store.UserFile(), UserFile());
    EXPECT_EQ(store.InstallationFile(), ProgramFolder() / "settings.conf");
    saved ? setenv("XDG_CONFIG_HOME", savedText.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RegistryTest, InstallationFileBesideTheProgramElseInShare)
{
    const std::filesystem::path bin = mFolder.Path() / "prefix" / "bin";
    const std::filesystem::path shared = mFolder.Path() / "prefix" / "share" / "clavorune" / "settings.conf";
    std::filesystem::create_directories(bin);
    EXPECT_EQ(FindInstallationSettings(bin, "Clavorune"), bin / "settings.conf");  // neither: the first
    TempFolder::Write(shared, "");
    EXPECT_EQ(FindInstallationSettings(bin, "Clavorune"), shared);
    TempFolder::Write(bin / "settings.conf", "");
    EXPECT_EQ(FindInstallationSettings(bin, "Clavorune"), bin / "settings.conf");
}

TEST_F(RegistryTest, OpenForReadingNeedsOneOfTheFiles)
{
    BG_Registry store = Store();
    ExpectFailure(ErrorOf([&] { store.OpenForReading(); }), kOpenForReading, "neither " + UserFile().string());
    ExpectFailure(ErrorOf([&] { store.OpenForReadingAndWriting(); }), kOpenForReadingAndWriting,
                  mInstallation.string() + " exists");
    EXPECT_EQ(store.mOpen, 0u);
    EXPECT_EQ(store.mMode, 2u);

    TempFolder::Write(UserFile(), "\"ABC\"=dword:0\n");  // the user's file alone will do
    store.OpenForReading();
    EXPECT_EQ(store.ReadNumber("ABC"), 0u);
}

TEST_F(RegistryTest, UserValuesWinAndMissingOnesComeFromTheInstallation)
{
    Install("\"ABC\"=dword:00000001\n\"MIDI Out\"=\"Installed Synth\"\n");
    TempFolder::Write(UserFile(), "\"ABC\"=dword:00000000\n");
    BG_Registry store = Store();
    store.OpenForReading();
    EXPECT_EQ(store.ReadFlag("ABC"), 0u);
    char buffer[32];
    EXPECT_EQ(store.ReadString("MIDI Out", buffer, sizeof buffer), 16u);
    EXPECT_STREQ(buffer, "Installed Synth");
}

TEST_F(RegistryTest, HasValueSeesBothFilesAndEveryTypeWhileOpen)
{
    Install("\"MIDI Out\"=\"Installed Synth\"\n");
    TempFolder::Write(UserFile(), "\"Full Screen\"=\"yes\"\n");
    BG_Registry store = Store();
    EXPECT_FALSE(store.HasValue("MIDI Out"));
    store.OpenForReadingAndWriting();
    EXPECT_TRUE(store.HasValue("MIDI Out"));
    EXPECT_TRUE(store.HasValue("Full Screen")) << "a value of the wrong type is still there";
    EXPECT_FALSE(store.HasValue("Change Resolution"));
    store.WriteFlag("Change Resolution", 1);
    EXPECT_TRUE(store.HasValue("Change Resolution"));
    store.Close();
    EXPECT_FALSE(store.HasValue("MIDI Out"));
}

TEST_F(RegistryTest, WritesGoToTheUserFileOnly)
{
    const std::string installed = "\"MIDI Out\"=\"\"\n\"Full Screen\"=dword:0\n";
    Install(installed);
    BG_Registry store = Store();
    store.OpenForWriting();
    store.WriteString("MIDI Out", "Clavorune Synthesizer");
    store.WriteFlag("Full Screen", 1);
    store.Flush();
    store.Close();
    EXPECT_EQ(TempFolder::Read(mInstallation), installed);
    const std::string user = TempFolder::Read(UserFile());
    EXPECT_NE(user.find("\"MIDI Out\"=\"Clavorune Synthesizer\"\n"), std::string::npos) << user;
    EXPECT_NE(user.find("\"Full Screen\"=dword:00000001\n"), std::string::npos) << user;

    store.OpenForReading();
    char buffer[32];
    store.ReadString("MIDI Out", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Clavorune Synthesizer");
    EXPECT_EQ(store.ReadFlag("Full Screen"), 1u);
}

TEST_F(RegistryTest, ReadErrors)
{
    Install("\"Display Mode\"=\"3\"\n"
            "\"ABC\"=dword:00000002\n"
            "\"MIDI Out\"=\"" + std::string(32, 'M') + "\"\n"
            "\"MIDI In\"=\"" + std::string(31, 'I') + "\"\n");
    BG_Registry store = Store();
    store.OpenForReading();
    char buffer[32];
    EXPECT_EQ(ErrorOf([&] { store.ReadFlag("Full Screen"); }), "Error to Read Registery \"Full Screen\"");
    EXPECT_EQ(ErrorOf([&] { store.ReadString("Current Song", buffer, 32); }), "Error to Read Registery \"Current Song\"");
    EXPECT_EQ(ErrorOf([&] { store.ReadNumber("Display Mode"); }), "Wrong Type of Registry Value \"Display Mode\"");
    EXPECT_EQ(ErrorOf([&] { store.ReadString("ABC", buffer, 32); }), "Wrong Type of Registry Value \"ABC\"");
    EXPECT_EQ(ErrorOf([&] { store.ReadString("MIDI Out", buffer, 32); }), "Registery \"MIDI Out\" is Too Long to Read");
    EXPECT_EQ(store.ReadFlag("ABC"), 1u);
    EXPECT_EQ(store.ReadNumber("ABC"), 2u);
    EXPECT_EQ(store.ReadString("MIDI In", buffer, 32), 32u);
    EXPECT_EQ(std::string(buffer), std::string(31, 'I'));
    char big[33];
    EXPECT_EQ(store.ReadString("MIDI Out", big, sizeof big), 33u);
}

TEST_F(RegistryTest, ReadStringAlwaysLeavesATerminatedString)
{
    Install("\"MIDI Out\"=\"" + std::string(40, 'M') + "\"\n\"Empty\"=\"\"\n\"N\"=dword:1\n");
    BG_Registry store = Store();
    store.OpenForReading();
    for (const char* name : {"MIDI Out", "N", "Missing"}) {
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_NE(ErrorOf([&] { store.ReadString(name, buffer, sizeof buffer); }), "") << name;
        EXPECT_EQ(buffer[0], '\0') << name;
    }
    char one[1] = {'x'};
    EXPECT_EQ(store.ReadString("Empty", one, 1), 1u);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(ErrorOf([&] { store.ReadString("Empty", nullptr, 0); }), "Registery \"Empty\" is Too Long to Read");
    store.Close();
    std::memset(one, 'x', 1);
    EXPECT_NE(ErrorOf([&] { store.ReadString("Empty", one, 1); }), "");
    EXPECT_EQ(one[0], '\0');
}

TEST_F(RegistryTest, ModeStateMachine)
{
    Install("\"ABC\"=dword:1\n\"MIDI Out\"=\"x\"\n");
    BG_Registry store = Store();
    char buffer[32];
    const auto read = [&] { store.ReadNumber("ABC"); };
    const auto readString = [&] { store.ReadString("ABC", buffer, 32); };
    const auto write = [&] { store.WriteNumber("ABC", 0); };
    const auto writeString = [&] { store.WriteString("MIDI Out", "y"); };

    // Closed as constructed (mode 2): reads and writes are allowed by mode
    // but the store is closed.
    EXPECT_EQ(ErrorOf(read), "Attempt to Read \"ABC\"  from Closed Registery");
    EXPECT_EQ(ErrorOf(writeString), "Attempt to Write \"MIDI Out\"  to Closed Registery");

    store.OpenForReading();
    EXPECT_EQ(store.mMode, 0u);
    EXPECT_EQ(store.mOpen, 1u);
    EXPECT_EQ(ErrorOf([&] { store.OpenForReading(); }), "");
    EXPECT_EQ(ErrorOf([&] { store.OpenForWriting(); }), "Wrong registry access for reading");
    EXPECT_EQ(ErrorOf([&] { store.OpenForReadingAndWriting(); }), "Wrong registry access for reading and writing");
    EXPECT_EQ(ErrorOf(write), "Wrong access for writing a number");
    EXPECT_EQ(ErrorOf(writeString), "Wrong access for writing a string");
    store.Flush();  // only opened for reading: nothing to do
    store.Close();
    EXPECT_EQ(store.mMode, 0u);
    EXPECT_EQ(store.mOpen, 0u);
    EXPECT_EQ(ErrorOf(read), "Attempt to Read \"ABC\"  from Closed Registery");
    EXPECT_EQ(ErrorOf(write), "Wrong access for writing a number");  // the mode is checked first

    store.OpenForWriting();  // from closed, whatever the mode was
    EXPECT_EQ(store.mMode, 1u);
    EXPECT_EQ(ErrorOf([&] { store.OpenForWriting(); }), "");
    EXPECT_EQ(ErrorOf([&] { store.OpenForReading(); }), "Wrong registry access for reading");
    EXPECT_EQ(ErrorOf(read), "Wrong access for reading a number");
    EXPECT_EQ(ErrorOf(readString), "Wrong access for reading a string");
    store.Close();
    EXPECT_EQ(ErrorOf(write), "Attempt to Write \"ABC\"  to Closed Registery");

    store.OpenForReadingAndWriting();
    EXPECT_EQ(store.mMode, 2u);
    EXPECT_EQ(ErrorOf([&] { store.OpenForReading(); }), "");
    EXPECT_EQ(ErrorOf([&] { store.OpenForWriting(); }), "");
    EXPECT_EQ(ErrorOf([&] { store.OpenForReadingAndWriting(); }), "");
    EXPECT_EQ(store.mMode, 2u);
    EXPECT_EQ(store.ReadNumber("ABC"), 1u);
    store.WriteNumber("ABC", 0);
    EXPECT_EQ(store.ReadNumber("ABC"), 0u);  // reads see the writes
    store.Flush();
    store.Close();
    store.OpenForReading();
    EXPECT_EQ(ErrorOf([&] { store.OpenForReadingAndWriting(); }), "Wrong registry access for reading and writing");
}

TEST_F(RegistryTest, WriteFlagStoresOnlyExactlyOneAsOne)
{
    BG_Registry store = Store();
    store.OpenForWriting();
    store.WriteFlag("ABC", 2);
    EXPECT_NE(TempFolder::Read(UserFile()).find("\"ABC\"=dword:00000000"), std::string::npos);
    store.WriteFlag("ABC", 1);
    EXPECT_NE(TempFolder::Read(UserFile()).find("\"ABC\"=dword:00000001"), std::string::npos);
    store.WriteNumber("Display Mode", 0xDEADBEEF);
    store.WriteString("Current Song", "Ode \"to\" Joy \\ F\xC3\xBCr Elise\nsecond line");
    store.Close();
    store.OpenForReading();
    EXPECT_EQ(store.ReadNumber("Display Mode"), 0xDEADBEEFu);
    char buffer[64];
    store.ReadString("Current Song", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Ode \"to\" Joy \\ F\xC3\xBCr Elise\nsecond line");
}

TEST_F(RegistryTest, WriteDisabledWritesNothingAndRaisesNothing)
{
    Install("\"ABC\"=dword:1\n");
    BG_Registry store = Store();
    store.mWriteDisabled = 1;
    EXPECT_EQ(ErrorOf([&] { store.WriteString("Current Book", "Book"); }), "");
    EXPECT_EQ(ErrorOf([&] { store.WriteFlag("ABC", 1); }), "");
    store.OpenForReading();  // not even the wrong access is reported
    EXPECT_EQ(ErrorOf([&] { store.WriteNumber("ABC", 1); }), "");
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

TEST_F(RegistryTest, AFileThatDoesNotParseFailsEveryOpenAndIsKept)
{
    Install("\"ABC\"=dword:1\n");
    const std::string broken = "\"ABC\"=dword:1\n\"MIDI Out\"=\"unterminated\n";
    TempFolder::Write(UserFile(), broken);
    BG_Registry store = Store();
    const std::string where = UserFile().string() + ": line 2: a quoted text has no closing quote";
    ExpectFailure(ErrorOf([&] { store.OpenForReading(); }), kOpenForReading, where);
    ExpectFailure(ErrorOf([&] { store.OpenForWriting(); }), kOpenForWriting, where);
    ExpectFailure(ErrorOf([&] { store.OpenForReadingAndWriting(); }), kOpenForReadingAndWriting, where);
    EXPECT_EQ(store.mOpen, 0u);
    EXPECT_EQ(TempFolder::Read(UserFile()), broken);

    // A value twice and a stray character, as an editing user leaves them.
    TempFolder::Write(UserFile(), "\"ABC\"=dword:1\n\"ABC\"=dword:0\n");
    ExpectFailure(ErrorOf([&] { store.OpenForReading(); }), kOpenForReading,
                  UserFile().string() + ": line 2: the value \"ABC\" appears twice");
    TempFolder::Write(UserFile(), "\"ABC\"=dword:1\nx\n");
    ExpectFailure(ErrorOf([&] { store.OpenForReading(); }), kOpenForReading,
                  UserFile().string() + ": line 2: expected a quoted value name");

    // A broken installation file fails reading just the same.
    std::filesystem::remove(UserFile());
    Install("\"ABC\"=dword:xyz\n");
    ExpectFailure(ErrorOf([&] { store.OpenForReading(); }), kOpenForReading, mInstallation.string() + ": line 1");
}

TEST_F(RegistryTest, AFileWhereAFolderShouldBeFailsOpeningAndWriting)
{
    Install("\"ABC\"=dword:1\n");
    TempFolder::Write(mRoot / "Tarnwickhold", "not a folder");
    BG_Registry store = Store();
    const std::string cannotCreate = "cannot create " + UserFile().parent_path().string();
    ExpectFailure(ErrorOf([&] { store.OpenForWriting(); }), kOpenForWriting, cannotCreate);
    ExpectFailure(ErrorOf([&] { store.OpenForReadingAndWriting(); }), kOpenForReadingAndWriting, cannotCreate);
    store.OpenForReading();  // the installation alone can be read
    EXPECT_EQ(store.ReadNumber("ABC"), 1u);
    store.Close();

    // The folder goes away after a successful open: the write fails, the
    // flush too, and nothing is left behind.
    std::filesystem::remove(mRoot / "Tarnwickhold");
    store.OpenForWriting();
    std::filesystem::remove(UserFile().parent_path());
    TempFolder::Write(UserFile().parent_path(), "not a folder either");
    const std::string folder = UserFile().parent_path().string();
    ExpectFailure(ErrorOf([&] { store.WriteNumber("ABC", 0); }), "Error to Write Registry Value \"ABC\"", folder);
    ExpectFailure(ErrorOf([&] { store.WriteString("MIDI Out", "x"); }), "Error to Write Registry Value \"MIDI Out\"",
                  folder);
    ExpectFailure(ErrorOf([&] { store.Flush(); }),
                  "Error to Flush Application Registry\nPlease check Registry access permission setting", folder);
    EXPECT_EQ(TempFolder::Read(UserFile().parent_path()), "not a folder either");
    EXPECT_EQ(TempFolder::Names(mRoot / "Tarnwickhold" / "Clavorune"), (std::set<std::string>{"2"}));
}

TEST_F(RegistryTest, AWriteKeepsTheOtherProgramsValues)
{
    Install("\"ABC\"=dword:1\n");
    BG_Registry game = Store();
    BG_Registry tuning = Store();
    game.OpenForWriting();
    tuning.OpenForReadingAndWriting();
    game.WriteString("Current Book", "Book");
    tuning.WriteString("MIDI Out", "Synth");
    game.WriteString("Current Song", "Song");
    tuning.WriteNumber("Display Mode", 4);
    EXPECT_EQ(tuning.ReadNumber("Display Mode"), 4u);
    char buffer[32];
    tuning.ReadString("Current Song", buffer, sizeof buffer);  // the game's value, re-read at the write
    EXPECT_STREQ(buffer, "Song");
    game.Close();
    game.OpenForReading();
    game.ReadString("MIDI Out", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Synth");
    game.ReadString("Current Book", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Book");
    EXPECT_EQ(game.ReadNumber("Display Mode"), 4u);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kWrites = 100;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int status = 0;
            try {
                BG_Registry store = Store();
                store.OpenForWriting();
                for (int i = 0; i < kWrites; ++i) {
                    const std::string name = std::string(w == 0 ? "Game " : "Tuning ") + std::to_string(i);
                    store.WriteNumber(name.c_str(), static_cast<u32>(i + 1000 * w));
                }
                store.Flush();
            } catch (...) {
                status = 1;
            }
            _exit(status);
        }
    }
    // Meanwhile the file must parse whenever it is read.
    int reads = 0;
    int failures = 0;
    int running = 2;
    while (running > 0) {
        BG_SettingsText settings;
        if (LoadSettingsFile(UserFile(), settings).mResult == BG_SettingsLoad::Result::Failed) {
            ++failures;
        }
        ++reads;
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer > 0 && waitpid(writer, &status, WNOHANG) == writer) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                writer = 0;
                --running;
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << reads << " reads";

    BG_Registry store = Store();
    store.OpenForReading();
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string name = std::string(w == 0 ? "Game " : "Tuning ") + std::to_string(i);
            EXPECT_EQ(store.ReadNumber(name.c_str()), static_cast<u32>(i + 1000 * w)) << name;
        }
    }
}

std::set<std::string> TemporaryFiles(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    if (!std::filesystem::exists(folder)) {
        return names;  // the writer was killed before it made the folder
    }
    for (const std::string& name : TempFolder::Names(folder)) {
        if (name.starts_with(".settings.conf.")) {
            names.insert(name);
        }
    }
    return names;
}

// A writer killed with SIGKILL anywhere in its writes leaves a file that
// holds one whole write, never a mixture of two, and the temporary file of
// the write it was in is gone at the next start.
TEST_F(RegistryTest, AWriterKilledAnywhereLeavesAWholeWriteAndTheNextStartCleansUp)
{
    Install("\"ABC\"=dword:1\n");
    const std::filesystem::path folder = UserFile().parent_path();
    std::mt19937 random(30);
    int killedMidWrite = 0;
    int lastWrite = -1;
    for (int kill = 0; kill < 200; ++kill) {
        // Anywhere from before the first write to some writes later.
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random));
        std::unique_ptr<BG_Registry> writer;
        ASSERT_TRUE(BG_KillWriterAfter(
            [&](int round) {
                if (!writer) {
                    writer = std::make_unique<BG_Registry>("Clavorune", mRoot, mInstallation);
                    writer->OpenForWriting();
                }
                const std::string number = std::to_string(lastWrite + 1 + round);
                writer->WriteValues({{"Current Book", BG_SettingsValue::String("Book " + number)},
                                     {"Current Song", BG_SettingsValue::String("Song " + number)},
                                     {"Metronome", BG_SettingsValue::Number(static_cast<u32>(lastWrite + 1 + round))}});
            },
            delay))
            << "the writer ended on its own";

        if (!TemporaryFiles(folder).empty()) {
            ++killedMidWrite;
        }
        BG_Registry store = Store();
        store.OpenForReading();  // the next start
        if (store.HasValue("Metronome")) {
            const int written = static_cast<int>(store.ReadNumber("Metronome"));
            char book[32];
            char song[32];
            store.ReadString("Current Book", book, sizeof book);
            store.ReadString("Current Song", song, sizeof song);
            EXPECT_EQ(book, "Book " + std::to_string(written));
            EXPECT_EQ(song, "Song " + std::to_string(written));
            EXPECT_GE(written, lastWrite);
            lastWrite = written;
        }
        // Only a file killed before it held a byte may wait for a later start.
        for (const std::string& name : TemporaryFiles(folder)) {
            EXPECT_EQ(std::filesystem::file_size(folder / name), 0u) << name;
            std::filesystem::last_write_time(folder / name, std::filesystem::file_time_type::clock::now() -
                                                                std::chrono::minutes(1));
        }
        store.Close();
        store.OpenForReading();
        EXPECT_EQ(TemporaryFiles(folder), std::set<std::string>{});
    }
    EXPECT_GT(lastWrite, 0) << "no write was ever finished";
    EXPECT_GT(killedMidWrite, 0) << "no kill came in the middle of a write";
}

TEST_F(RegistryTest, ASettingsFileMadeReadOnlyFailsTheOpenForWritingAndSaysSo)
{
    Install("\"ABC\"=dword:1\n");
    const std::string mine = "\"ABC\"=dword:0\n";
    TempFolder::Write(UserFile(), mine);
    std::filesystem::permissions(UserFile(), std::filesystem::perms(0444));
    BG_Registry store = Store();
    const std::string readOnly = UserFile().string() + " is read-only (its permissions are 0444)";
    ExpectFailure(ErrorOf([&] { store.OpenForWriting(); }), kOpenForWriting, readOnly);
    ExpectFailure(ErrorOf([&] { store.OpenForReadingAndWriting(); }), kOpenForReadingAndWriting, readOnly);
    store.OpenForReading();  // reading it is fine
    EXPECT_EQ(store.ReadFlag("ABC"), 0u);
    EXPECT_EQ(TempFolder::Read(UserFile()), mine);
}

TEST_F(RegistryTest, AFifoOrAHugeFileFailsTheOpenWithTheReasonInsteadOfHanging)
{
    Install("\"ABC\"=dword:1\n");
    std::filesystem::create_directories(UserFile().parent_path());
    ASSERT_EQ(::mkfifo(UserFile().c_str(), 0600), 0);
    BG_Registry store = Store();
    ExpectFailure(ErrorOf([&] { store.OpenForReading(); }), kOpenForReading,
                  "cannot read " + UserFile().string() + ": Not a regular file");
    std::filesystem::remove(UserFile());
    TempFolder::Write(UserFile(), "");
    std::filesystem::resize_file(UserFile(), 185u << 20);
    ExpectFailure(ErrorOf([&] { store.OpenForReadingAndWriting(); }), kOpenForReadingAndWriting,
                  "more than 1048576");
}

// Runs `test` in a child process that cannot override permissions (as root
// it becomes nobody); answers the child's exit status.
int RunUnprivileged(const std::function<bool()>& test)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        _exit(test() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

TEST_F(RegistryTest, AFolderThatCannotBeWrittenFailsTheOpenForWriting)
{
    Install("\"ABC\"=dword:1\n");
    TempFolder::Write(UserFile(), "\"ABC\"=dword:0\n");
    // Every folder on the way readable by the child, the settings' own
    // folder not writable by it.
    for (std::filesystem::path up = UserFile().parent_path(); up != mFolder.Path().parent_path();
         up = up.parent_path()) {
        std::filesystem::permissions(up, std::filesystem::perms(0555));
    }
    std::filesystem::permissions(UserFile(), std::filesystem::perms(0644));
    const int status = RunUnprivileged([&] {
        BG_Registry store = Store();
        const std::string error = ErrorOf([&] { store.OpenForWriting(); });
        return error.starts_with(std::string(kOpenForWriting) + "\n") &&
               error.find("cannot write in " + UserFile().parent_path().string()) != std::string::npos;
    });
    for (std::filesystem::path up = UserFile().parent_path(); up != mFolder.Path().parent_path();
         up = up.parent_path()) {
        std::filesystem::permissions(up, std::filesystem::perms(0755));
    }
    EXPECT_EQ(status, 0);
}

}  // namespace
