// Clavorune Tuning as a user meets it, on the test's X server: the staged
// program started as a process of its own with a settings folder of the
// test's, driven from the keyboard with xdotool.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/TempFolder.h"
#include "common/XWindows.h"
#include "platform/MIDIBackend.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The first visible X window named exactly `name`, or "".
std::string VisibleWindow(const std::string& name)
{
    const std::vector<std::string> ids = Windows(name, true);
    return ids.empty() ? std::string() : ids.front();
}

// The names of the outputs and inputs as the program lists them.
std::vector<std::string> DeviceNames(bool outputs)
{
    std::vector<std::string> names;
    const u32 count = outputs ? BG_SystemMIDIOutput().DeviceCount() : BG_SystemMIDIInput().DeviceCount();
    for (u32 k = 0; k < count; ++k) {
        BG_MIDIDeviceCaps caps;
        const u32 code =
            outputs ? BG_SystemMIDIOutput().Capabilities(k, caps) : BG_SystemMIDIInput().Capabilities(k, caps);
        if (code == BG_MIDIResult::NoError) {
            names.push_back(caps.mName);
        }
    }
    return names;
}

std::string Replaced(std::string text, const std::string& line, const std::string& by)
{
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return at == std::string::npos ? text : text.replace(at, line.size(), by);
}

class TuningEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopDriver(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        mUserFile = mRoot / "config/Tarnwickhold/Clavorune/2/settings.conf";
        fs::create_directories(mUserFile.parent_path());
        mProgram = fs::path(std::getenv("CLAVORUNE_STAGE_DIR")) / "clavorune-tuning";
    }
    void TearDown() override
    {
        if (mPid > 0 && !mEnded) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }

    void WriteUserFile(const std::string& text) { TempFolder::Write(mUserFile, text); }

    void Start()
    {
        mPid = fork();
        if (mPid == 0) {
            const fs::path log = mRoot / "tuning.log";
            dup2(open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            setenv("XDG_CONFIG_HOME", (mRoot / "config").c_str(), 1);
            execl(mProgram.c_str(), mProgram.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    bool Running()
    {
        if (!mEnded && waitpid(mPid, &mStatus, WNOHANG) == mPid) {
            mEnded = true;
        }
        return !mEnded;
    }
    // The exit code, or -1 while the program still runs after the deadline.
    int WaitForExit()
    {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (Running() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(20ms);
        }
        return mEnded ? (WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : 128 + WTERMSIG(mStatus)) : -1;
    }
    std::string WaitForWindow(const std::string& name)
    {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (Running() && std::chrono::steady_clock::now() < end) {
            const std::string id = VisibleWindow(name);
            if (!id.empty()) {
                return id;
            }
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }
    void Keys(const std::string& window, const std::string& keys)
    {
        Shell("xdotool windowfocus --sync " + window + " key " + keys + " 2>/dev/null");
    }
    std::string Log() { return TempFolder::Read(mRoot / "tuning.log"); }

    // A user's file with every value the program writes, and more.
    std::string UserSettings()
    {
        const std::vector<std::string> inputs = DeviceNames(false);
        return "; my settings\n"
               "[Tarnwickhold\\Clavorune\\2]\n"
               "\"MIDI Out\"=\"Clavorune Synthesizer\"\n"
               "\"MIDI Out Piano\"=\"Clavorune Synthesizer\"\n"
               "\"MIDI In\"=\"" + (inputs.empty() ? std::string() : inputs.front()) + "\"\n"
               "\"Change Resolution\"=dword:00000000\n"
               "\"Display Mode\"=dword:00000000\n"
               "\"Full Screen\"=dword:00000000\n"
               "\"ABC\"=dword:00000001\n"
               "\"Current Song\"=\"Für Elise\"\n";
    }

    // From the first tab: the first output list, back to the tabs (so the
    // page switches keep the focus there, whatever the pages hold), then the
    // third page's full-screen box (tab, radio group, mode list, check box).
    const std::string kChooseFirstOutputAndFullScreen = "Tab Home shift+Tab ctrl+Next ctrl+Next Tab Tab Tab space";

    TempFolder mFolder;
    fs::path mRoot = mFolder.Path();
    fs::path mUserFile, mProgram;
    pid_t mPid = -1;
    int mStatus = 0;
    bool mEnded = false;
};

TEST_F(TuningEndToEnd, OKWritesExactlyTheChosenOutputAndFullScreen)
{
    const std::vector<std::string> outputs = DeviceNames(true);
    ASSERT_FALSE(outputs.empty());
    ASSERT_EQ(outputs.back(), "Clavorune Synthesizer");
    const std::string before = UserSettings();
    WriteUserFile(before);
    Start();
    const std::string sheet = WaitForWindow("Clavorune Tuning");
    ASSERT_FALSE(sheet.empty()) << Log();
    Keys(sheet, kChooseFirstOutputAndFullScreen + " Return");
    ASSERT_EQ(WaitForExit(), 0) << Log();
    std::string expected = Replaced(before, "\"MIDI Out\"=\"Clavorune Synthesizer\"",
                                    "\"MIDI Out\"=\"" + outputs.front() + "\"");
    expected = Replaced(expected, "\"Full Screen\"=dword:00000000", "\"Full Screen\"=dword:00000001");
    EXPECT_EQ(TempFolder::Read(mUserFile), expected);
}

TEST_F(TuningEndToEnd, CancelChangesNothing)
{
    const std::string before = UserSettings();
    WriteUserFile(before);
    Start();
    const std::string sheet = WaitForWindow("Clavorune Tuning");
    ASSERT_FALSE(sheet.empty()) << Log();
    Keys(sheet, kChooseFirstOutputAndFullScreen + " Escape");
    ASSERT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(TempFolder::Read(mUserFile), before);
}

TEST_F(TuningEndToEnd, ACorruptSettingsFileGivesTheErrorBoxAndNoSheet)
{
    const std::string corrupt = "[Tarnwickhold\\Clavorune\\2]\n\"Full Screen\"=dword:zz\n";
    WriteUserFile(corrupt);
    Start();
    const std::string box = WaitForWindow("Clavorune Tuning Error");
    ASSERT_FALSE(box.empty()) << Log();
    EXPECT_TRUE(VisibleWindow("Clavorune Tuning").empty());
    // The box names the file, the line and what is wrong, for the user to mend it.
    EXPECT_NE(Log().find("Error to Open Application Registry\nfor Reading and Writing.\nPlease check Registry access "
                         "permission setting\n" +
                         mUserFile.string() + ": line 2: dword: needs 1 to 8 hexadecimal digits"),
              std::string::npos)
        << Log();
    Keys(box, "Return");
    EXPECT_EQ(WaitForExit(), 1) << Log();
    EXPECT_EQ(TempFolder::Read(mUserFile), corrupt);
}

}  // namespace
