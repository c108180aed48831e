// The game program as a learner meets it, on the test's X server: started as
// a process of its own with a settings folder of the test's, driven with
// xdotool.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/GameProcess.h"
#include "common/TempFolder.h"
#include "tools/snapshot/PngFile.h"
#include "common/XWindows.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* kCaption = "Clavorune - Velmora";

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Asks a window to close the way a window manager's close button does.
void CloseWindow(const std::string& id)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(id);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

// The pixel at (x, y) of a window, or at its middle, 0xRRGGBB; -1 when it
// cannot be read.
long PixelAt(const std::string& id, int x = -1, int y = -1)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return -1;
    }
    long pixel = -1;
    Window window = std::stoul(id);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable) {
        const int column = x < 0 ? attributes.width / 2 : x;
        const int row = y < 0 ? attributes.height / 2 : y;
        if (XImage* image = XGetImage(display, window, column, row, 1, 1, AllPlanes, ZPixmap)) {
            pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return pixel;
}

long CentrePixel(const std::string& id)
{
    return PixelAt(id);
}

// The whole window, 0xRRGGBB rows from the top; empty when it cannot be read.
struct WindowPicture {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<long> mPixels;

    long At(int x, int y) const { return mPixels[static_cast<std::size_t>(y) * mWidth + x]; }
    // How many pixels of the rows top..bottom (all columns) have the colour.
    int Count(long colour, int top, int bottom) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < mWidth; ++x) {
                count += At(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }
};

WindowPicture Screenshot(const std::string& id)
{
    WindowPicture picture;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return picture;
    }
    Window window = std::stoul(id);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable) {
        if (XImage* image =
                XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)) {
            picture.mWidth = attributes.width;
            picture.mHeight = attributes.height;
            for (int y = 0; y < attributes.height; ++y) {
                for (int x = 0; x < attributes.width; ++x) {
                    picture.mPixels.push_back(static_cast<long>(XGetPixel(image, x, y) & 0xFFFFFF));
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return picture;
}

// Whether the X server sees none of the named keys held (a window that gets
// the focus takes the keys held then as pressed).
bool KeysUp(std::initializer_list<KeySym> keys)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    char map[32];
    XQueryKeymap(display, map);
    bool up = true;
    for (KeySym key : keys) {
        const KeyCode code = XKeysymToKeycode(display, key);
        up = up && (map[code / 8] & (1 << (code % 8))) == 0;
    }
    XCloseDisplay(display);
    return up;
}

using Environment = GameEnvironment;
using Game = GameProcess;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopDriver(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_TRUE(Windows(kCaption).empty()) << "another game window is open on this display";
        char pattern[] = "/tmp/clavorune-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
        mStage = stage;
        mConfig = mRoot / "config";
        mData = mRoot / "data";
        mUserFile = mConfig / "Tarnwickhold/Clavorune/2/settings.conf";
        fs::create_directories(mRoot / "bin");
    }
    void TearDown() override
    {
        if (!mRoot.empty()) {
            fs::remove_all(mRoot);
        }
    }

    // A copy of a program with an installation settings file of the test's
    // beside it (the installation file is looked for beside the program).
    fs::path Install(const fs::path& program, const std::string& installationSettings)
    {
        fs::path copy = mRoot / "bin" / program.filename();
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
        WriteFile(mRoot / "bin/settings.conf", installationSettings);
        return copy;
    }
    std::string ShippedSettings() { return ReadFile(mStage / "settings.conf"); }
    fs::path ShippedGame() { return mStage / "clavorune"; }

    std::unique_ptr<Game> Start(const fs::path& program, const std::string& log = "game.log")
    {
        return StartIn(mStage, program, log);
    }
    // The settings and the learner's own files go to folders of the test's.
    std::unique_ptr<Game> StartIn(const fs::path& workFolder, const fs::path& program,
                                  const std::string& log = "game.log")
    {
        return std::make_unique<Game>(program, workFolder,
                                      Environment{{"XDG_CONFIG_HOME", mConfig}, {"XDG_DATA_HOME", mData}},
                                      mRoot / log);
    }

    // Repeats `answer` until the window `box` has gone (a box just created
    // may not take input yet). False when it stays open.
    template <typename Answer>
    bool AnswerUntilGone(const std::string& box, Answer answer)
    {
        auto open = [&] { return !Shell("xdotool getwindowname " + box + " 2>/dev/null").empty(); };
        auto end = std::chrono::steady_clock::now() + 20s;
        while (open()) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            answer();
            WaitUntil([&] { return !open(); }, 1s);
        }
        return true;
    }
    // Answers a message box with Return, as the learner does.
    bool AnswerBox(const std::string& box)
    {
        return AnswerUntilGone(box, [&] { Keys(box, "key Return"); });
    }

    // A machine without a MIDI piano (CI has no ALSA sequencer at all) gets
    // the input's warning once at activation. With no window manager the
    // game keeps the keyboard focus while the box is up; the tests close the
    // box as a window manager's close button does, which leaves the focus
    // where it is, so the game never pauses. (Focusing the box to press
    // Return would pause the game some unknown time later.) Answers whether
    // there was a box.
    bool DismissMIDIInputWarning()
    {
        std::vector<std::string> boxes = Windows("Failure to open MIDI input");
        for (const std::string& box : boxes) {
            EXPECT_TRUE(AnswerUntilGone(box, [&] { CloseWindow(box); })) << "the MIDI input warning stayed open";
        }
        return !boxes.empty();
    }

    // Polls `done` until it holds or `limit` has passed.
    template <typename Condition>
    static bool WaitUntil(Condition done, std::chrono::milliseconds limit = 20s)
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // The id of the window named `name`, once it exists.
    std::string WaitForWindow(const std::string& name, Game& game, std::chrono::milliseconds limit = 20s)
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && game.Running()) {
            std::vector<std::string> ids = Windows(name);
            if (!ids.empty()) {
                return ids.front();
            }
            DismissMIDIInputWarning();
            std::this_thread::sleep_for(50ms);
        }
        if (game.Running()) {
            // What the display holds and where the game's threads wait.
            ADD_FAILURE() << "no window named \"" << name << "\" after " << limit.count() << " ms\n"
                          << Shell("xwininfo -root -tree 2>&1")
                          << Shell("cd /proc/" + std::to_string(game.Pid()) +
                                   "/task && for t in *; do echo \"$(cat $t/comm): $(cat $t/wchan)\"; done 2>&1")
                          << Shell("eu-stack -p " + std::to_string(game.Pid()) + " 2>&1");
        }
        return {};
    }
    // The splash is drawn over the middle of the window; the frame loop's
    // first frame clears it to white, after the game was activated.
    bool WaitForFirstFrame(const std::string& window, Game& game, std::chrono::milliseconds limit = 20s)
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && game.Running()) {
            // A box over the middle of the window would be read instead.
            if (!DismissMIDIInputWarning() && CentrePixel(window) == 0xFFFFFF) {
                // Keys go to the game from here on: it must not have lost
                // the focus to anything.
                EXPECT_EQ(Shell("xdotool getwindowfocus 2>/dev/null"), window + "\n");
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // Types into a window; the window first takes the keyboard focus.
    void Keys(const std::string& window, const std::string& keys)
    {
        Shell("xdotool windowfocus --sync " + window + " 2>/dev/null");
        Shell("xdotool " + keys);
    }
    // Holds Ctrl+X down until the game has ended (a frame sees both keys
    // down, however long it takes to come), then lets go. The exit code, or
    // -1 when the game is still running after the generous wait.
    int QuitWithCtrlX(Game& game, const std::string& window)
    {
        Keys(window, "keydown ctrl keydown x");
        int code = game.WaitForExit();
        Shell("xdotool keyup x keyup ctrl");
        return code;
    }

    // An installed game as the desktop's menu starts it: in the learner's
    // home folder, with no XDG variables. It opens its window, draws its
    // first frame and saves its settings at Ctrl+X, all in that home.
    // `picture` names the window's picture left in build/tests/.
    void PlayFromHome(const fs::path& program, const fs::path& home, const std::string& picture)
    {
        fs::create_directories(home);
        Game game(program, home, Environment{{"HOME", home}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}},
                  mRoot / "installed.log");
        std::string window = WaitForWindow(kCaption, game);
        ASSERT_FALSE(window.empty()) << game.Log();
        ASSERT_TRUE(WaitForFirstFrame(window, game)) << game.Log();
        // The built-in song on its staff page: the page's grey frame at the
        // left edge, and the staffs and notes in colour on the white.
        ASSERT_TRUE(WaitUntil([&] { return PixelAt(window, 3, 240) == 0xCCCCCC; })) << game.Log();
        const WindowPicture shot = Screenshot(window);
        ASSERT_GT(shot.mWidth, 0);
        std::vector<u8> rgba;  // bottom row first, as BG_WritePng takes it
        int coloured = 0;
        for (int y = shot.mHeight - 1; y >= 0; --y) {
            for (int x = 0; x < shot.mWidth; ++x) {
                const long pixel = shot.At(x, y);
                coloured += pixel != 0xFFFFFF && pixel != 0xCCCCCC ? 1 : 0;
                rgba.insert(rgba.end(), {u8(pixel >> 16), u8(pixel >> 8), u8(pixel), 255});
            }
        }
        EXPECT_GT(coloured, shot.mWidth * shot.mHeight / 50) << "the staff page is drawn";
        BG_WritePng((fs::path(CLAVORUNE_BUILD_DIR) / "tests" / picture).string(), shot.mWidth, shot.mHeight, rgba);
        // The desktop matches the window to its menu entry by this class.
        EXPECT_EQ(WindowClass(window), "clavorune");
        EXPECT_EQ(QuitWithCtrlX(game, window), 0) << game.Log();
        EXPECT_EQ(game.Log().find("looking in the working folder"), std::string::npos) << game.Log();
        EXPECT_NE(ReadFile(home / ".config/Tarnwickhold/Clavorune/2/settings.conf").find("\"ABC\"=dword:00000001"),
                  std::string::npos)
            << game.Log();
        EXPECT_TRUE(fs::is_regular_file(home / ".local/share/Tarnwickhold/Clavorune/Songs/README.txt"));
        EXPECT_EQ(TempFolder::Names(home), (std::set<std::string>{".config", ".local"}))
            << "nothing else is written in the home folder";
    }
    static std::string WindowClass(const std::string& id)
    {
        std::string name;
        if (Display* display = XOpenDisplay(nullptr)) {
            XClassHint hint{};
            if (XGetClassHint(display, std::stoul(id), &hint) != 0) {
                name = hint.res_class ? hint.res_class : "";
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
            XCloseDisplay(display);
        }
        return name;
    }
    static std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

    fs::path mRoot, mStage, mConfig, mData, mUserFile;
};

TEST_F(EndToEnd, OpensItsWindowAndCtrlXEndsItAndWritesTheSettingsBack)
{
    auto game = Start(Install(ShippedGame(), ShippedSettings()));
    std::string window = WaitForWindow(kCaption, *game);
    ASSERT_FALSE(window.empty()) << game->Log();
    ASSERT_TRUE(WaitForFirstFrame(window, *game)) << "centre pixel " << std::hex << CentrePixel(window) << "\n"
                                                   << game->Log();
    EXPECT_FALSE(fs::exists(mUserFile)) << "nothing is written while the game runs";

    // The installation's "ABC" is 1; I switches to Italian names, which the
    // game stores when it ends.
    // The key's events come before Ctrl+X's, and the game reads one event a
    // frame, so it has taken the I when it sees Ctrl and X down.
    Keys(window, "key i");
    EXPECT_EQ(QuitWithCtrlX(*game, window), 0) << game->Log();
    EXPECT_NE(ReadFile(mUserFile).find("\"ABC\"=dword:00000000"), std::string::npos)
        << ReadFile(mUserFile) << game->Log();
    EXPECT_TRUE(Windows(kCaption).empty());
}

// What the learner sees after the start: the staff page in its grey frame,
// the built-in song's title above it, the pointer on it; F1 lays the help
// panel over it and Esc takes it away again.
TEST_F(EndToEnd, TheStaffPageShowsTheTitleAndThePointerAndF1ShowsTheHelpTillEsc)
{
    auto game = Start(Install(ShippedGame(), ShippedSettings()));
    std::string window = WaitForWindow(kCaption, *game);
    ASSERT_FALSE(window.empty()) << game->Log();
    ASSERT_TRUE(WaitForFirstFrame(window, *game)) << game->Log();
    const WindowPicture start = Screenshot(window);
    ASSERT_GT(start.mWidth, 0);
    const int h = start.mHeight;
    EXPECT_EQ(start.At(3, h / 2), 0xCCCCCC) << "the frame left of the page";
    EXPECT_GT(start.Count(0xFFFFFF, h / 4, 3 * h / 4), start.mWidth * h / 4) << "the white page";
    // The title is written in dark grey in the strip above the page.
    EXPECT_GT(start.Count(0x333333, 0, h / 25), 50) << "the title";
    // The first level's staffs stand upright: the pointer is a yellow line
    // across the page.
    int yellow = 0;
    for (long pixel : start.mPixels) {
        yellow += (pixel >> 16) > 0xC8 && ((pixel >> 8) & 0xFF) > 0xC8 && (pixel & 0xFF) < 0x64 ? 1 : 0;
    }
    EXPECT_GT(yellow, start.mWidth / 2) << "the pointer";

    const long panel = 0xFFE6B2;
    Keys(window, "key F1");
    ASSERT_TRUE(WaitUntil([&] { return CentrePixel(window) == panel; })) << std::hex << CentrePixel(window);
    Keys(window, "key Escape");
    ASSERT_TRUE(WaitUntil([&] { return CentrePixel(window) != panel; })) << "Esc closes the help";
    EXPECT_EQ(PixelAt(window, 3, h / 2), 0xCCCCCC) << "the staff page again";
    EXPECT_EQ(QuitWithCtrlX(*game, window), 0) << game->Log();
}

TEST_F(EndToEnd, ClosingTheWindowEndsWithCodeZeroAndSavesTheSettings)
{
    auto game = Start(Install(ShippedGame(), ShippedSettings()));
    std::string window = WaitForWindow(kCaption, *game);
    ASSERT_FALSE(window.empty()) << game->Log();
    ASSERT_TRUE(WaitForFirstFrame(window, *game)) << game->Log();
    CloseWindow(window);
    EXPECT_EQ(game->WaitForExit(), 0) << game->Log();
    EXPECT_NE(ReadFile(mUserFile).find("\"ABC\"=dword:00000001"), std::string::npos) << ReadFile(mUserFile);
}

TEST_F(EndToEnd, TerminateEndsItAsClosingDoes)
{
    auto game = Start(Install(ShippedGame(), ShippedSettings()));
    std::string window = WaitForWindow(kCaption, *game);
    ASSERT_FALSE(window.empty()) << game->Log();
    ASSERT_TRUE(WaitForFirstFrame(window, *game)) << game->Log();
    game->Signal(SIGTERM);  // the session ending
    EXPECT_EQ(game->WaitForExit(), 0) << game->Log();
    EXPECT_NE(ReadFile(mUserFile).find("\"ABC\"=dword:00000001"), std::string::npos) << ReadFile(mUserFile);
}

TEST_F(EndToEnd, ASecondStartExitsAtOnceAndLeavesTheSettingsAlone)
{
    fs::path program = Install(ShippedGame(), ShippedSettings());
    auto first = Start(program, "first.log");
    std::string window = WaitForWindow(kCaption, *first);
    ASSERT_FALSE(window.empty()) << first->Log();
    ASSERT_TRUE(WaitForFirstFrame(window, *first)) << first->Log();

    fs::create_directories(mUserFile.parent_path());
    const std::string userSettings = "[Tarnwickhold\\Clavorune\\2]\n\"ABC\"=dword:00000001\n";
    WriteFile(mUserFile, userSettings);
    fs::file_time_type written = fs::last_write_time(mUserFile);

    auto second = Start(program, "second.log");
    EXPECT_EQ(second->WaitForExit(5s), 0) << second->Log();
    EXPECT_EQ(Windows(kCaption).size(), 1u) << "the second start opened no window";
    EXPECT_EQ(ReadFile(mUserFile), userSettings);
    EXPECT_EQ(fs::last_write_time(mUserFile), written);
    EXPECT_TRUE(first->Running());

    EXPECT_EQ(QuitWithCtrlX(*first, window), 0) << first->Log();
}

TEST_F(EndToEnd, ASongOpenedFromTheLibraryIsOpenedAgainAtTheNextStart)
{
    // A working folder like the stage with one book of one song.
    fs::path work = mRoot / "work";
    fs::create_directories(work / "Songs/My Book");
    fs::create_symlink(mStage / "Data", work / "Data");
    WriteFile(work / "Songs/My Book/Little Song.msc",
              "TITLE Little Song\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 90\nKEY 0\n"
              "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 32 32\n");
    ASSERT_EQ(Shell("'" + (mStage / "clavorune-song").string() + "' convert '" +
                    (work / "Songs/My Book/Little Song.msc").string() + "' >/dev/null 2>&1; echo $?"),
              "0\n");
    fs::path program = Install(ShippedGame(), ShippedSettings());

    auto game = StartIn(work, program);
    std::string window = WaitForWindow(kCaption, *game);
    ASSERT_FALSE(window.empty()) << game->Log();
    ASSERT_TRUE(WaitForFirstFrame(window, *game)) << game->Log();
    // The grey frame at the window's left edge is the staff page's; the
    // browser covers the whole window in white.
    const auto frameShown = [&] { return PixelAt(window, 3, 240) == 0xCCCCCC; };
    ASSERT_TRUE(WaitUntil(frameShown)) << std::hex << PixelAt(window, 3, 240);
    Keys(window, "key f");
    ASSERT_TRUE(WaitUntil([&] { return !frameShown(); })) << "F opens the browser";
    Keys(window, "key Return");  // the book's songs
    Keys(window, "key Return");  // its first song
    ASSERT_TRUE(WaitUntil(frameShown)) << "Enter on a song opens it and closes the browser";
    ASSERT_EQ(QuitWithCtrlX(*game, window), 0) << game->Log();
    EXPECT_NE(ReadFile(mUserFile).find("\"Current Book\"=\"My Book\""), std::string::npos) << ReadFile(mUserFile);
    EXPECT_NE(ReadFile(mUserFile).find("\"Current Song\"=\"Little Song\""), std::string::npos)
        << ReadFile(mUserFile);

    // The next start opens that song again: closing at once keeps it stored
    // (the built-in song would be stored in its place).
    ASSERT_TRUE(WaitUntil([] { return KeysUp({XK_Control_L, XK_x}); })) << "Ctrl+X would end the next start";
    auto again = StartIn(work, program, "again.log");
    window = WaitForWindow(kCaption, *again);
    ASSERT_FALSE(window.empty()) << again->Log();
    ASSERT_TRUE(WaitForFirstFrame(window, *again)) << again->Log();
    ASSERT_EQ(QuitWithCtrlX(*again, window), 0) << again->Log();
    EXPECT_NE(ReadFile(mUserFile).find("\"Current Song\"=\"Little Song\""), std::string::npos)
        << ReadFile(mUserFile);
}

// A record with mistakes in bar 5 of a song: T in the real window loops
// bars 4-6, which the strip under the page says between the counters and
// the speed, and Ctrl+L ends the loop.
TEST_F(EndToEnd, TLoopsTheTroubleBarsAndCtrlLEndsTheLoop)
{
    fs::path work = mRoot / "work";
    fs::create_directories(work / "Songs/My Book");
    fs::create_symlink(mStage / "Data", work / "Data");
    std::string song = "TITLE Loop Song\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 90\nKEY 0\n";
    for (int note = 0; note < 32; ++note) {
        song += "NOTE " + std::to_string(55 + note) + " 0 16 " + std::to_string(16 * note) + "\n";
    }
    WriteFile(work / "Songs/My Book/Loop Song.msc", song);
    ASSERT_EQ(Shell("'" + (mStage / "clavorune-song").string() + "' convert '" +
                    (work / "Songs/My Book/Loop Song.msc").string() + "' >/dev/null 2>&1; echo $?"),
              "0\n");
    fs::create_directories(mData / "Tarnwickhold/Clavorune");
    WriteFile(mData / "Tarnwickhold/Clavorune/measures.tsv",
              "date\tbook\ttitle\thands\tspeed\tpass\tmeasure\twrong\tearly\twaiting_ms\tplay\n"
              "2026-12-18 17:05:09\tMy Book\tLoop Song\tboth\t100\t0\t5\t3\t0\t0\t0123456789abcdef\n");
    auto game = StartIn(work, Install(ShippedGame(), ShippedSettings()));
    std::string window = WaitForWindow(kCaption, *game);
    ASSERT_FALSE(window.empty()) << game->Log();
    ASSERT_TRUE(WaitForFirstFrame(window, *game)) << game->Log();
    const auto frameShown = [&] { return PixelAt(window, 3, 240) == 0xCCCCCC; };
    ASSERT_TRUE(WaitUntil(frameShown));
    Keys(window, "key f");
    ASSERT_TRUE(WaitUntil([&] { return !frameShown(); })) << "F opens the browser";
    Keys(window, "key Return");
    Keys(window, "key Return");
    ASSERT_TRUE(WaitUntil(frameShown)) << "the song is open";
    // The loop's line: blue text left of the middle of the bottom strip.
    const auto loopLine = [&] {
        const WindowPicture shot = Screenshot(window);
        int blue = 0;
        for (int y = shot.mHeight * 95 / 100; y < shot.mHeight; ++y) {
            for (int x = shot.mWidth / 4; x < shot.mWidth / 2; ++x) {
                blue += shot.At(x, y) == 0x006699 ? 1 : 0;
            }
        }
        return blue;
    };
    EXPECT_EQ(loopLine(), 0);
    Keys(window, "key t");
    EXPECT_TRUE(WaitUntil([&] { return loopLine() > 20; })) << "T loops the trouble bars";
    // Ctrl is read as held when the frame takes L: it stays down until the
    // loop has ended (a frame may come after a quick tap of both).
    Keys(window, "keydown ctrl key l");
    EXPECT_TRUE(WaitUntil([&] { return loopLine() == 0; })) << "Ctrl+L ends the loop";
    Shell("xdotool keyup ctrl");
    ASSERT_TRUE(WaitUntil([] { return KeysUp({XK_Control_L}); }));
    ASSERT_EQ(QuitWithCtrlX(*game, window), 0) << game->Log();
}

TEST_F(EndToEnd, AMissingFullScreenValueStopsTheStartBeforeAnyWindow)
{
    std::string settings = ShippedSettings();
    size_t line = settings.find("\"Full Screen\"");
    ASSERT_NE(line, std::string::npos);
    settings.erase(line, settings.find('\n', line) + 1 - line);
    auto game = Start(Install(ShippedGame(), settings));

    std::string box = WaitForWindow("ERROR", *game);
    ASSERT_FALSE(box.empty()) << "exit code " << game->WaitForExit(0ms) << "\n" << game->Log();
    EXPECT_TRUE(Windows(kCaption).empty()) << "the game window was opened";
    EXPECT_NE(game->Log().find("ERROR: Error to Read Registery \"Full Screen\""), std::string::npos) << game->Log();
    ASSERT_TRUE(AnswerBox(box));
    EXPECT_EQ(game->WaitForExit(), 1) << "an error ends the program with a failure code";
    EXPECT_TRUE(Windows(kCaption).empty());
}

TEST_F(EndToEnd, WithTheShippedSettingsTheBuiltInSynthesizerSoundsThroughTheAudioServer)
{
    if (std::getenv("PULSE_SERVER") == nullptr) {
        GTEST_SKIP() << "needs an audio server in PULSE_SERVER (scripts/test starts one with a null sink)";
    }
    auto game = Start(Install(ShippedGame(), ShippedSettings()));
    std::string window = WaitForWindow(kCaption, *game);
    ASSERT_FALSE(window.empty()) << game->Log();
    ASSERT_TRUE(WaitForFirstFrame(window, *game)) << game->Log();
    // The output was opened at activation: no failure box, and the
    // synthesizer's stream plays on the audio server (scripts/test starts
    // one with a null sink).
    EXPECT_EQ(game->Log().find("Failure to open MIDI output"), std::string::npos)
        << "the built-in synthesizer found no sound output; run under scripts/test, which starts an audio "
           "server\n"
        << game->Log();
    std::string streams = Shell("pactl list sink-inputs 2>&1");
    EXPECT_NE(streams.find("application.process.id = \"" + std::to_string(game->Pid()) + "\""), std::string::npos)
        << streams;
    EXPECT_EQ(QuitWithCtrlX(*game, window), 0) << game->Log();
}

TEST_F(EndToEnd, AMissingPictureStopsTheStartWithTheBitmapError)
{
    // A working folder like the stage with the mask of the note name "do" missing.
    fs::path work = mRoot / "work";
    fs::create_directories(work / "Data");
    for (const fs::directory_entry& entry : fs::directory_iterator(mStage / "Data")) {
        if (entry.path().filename() != "do_mask.bmp") {
            fs::create_symlink(entry.path(), work / "Data" / entry.path().filename());
        }
    }
    auto game = StartIn(work, Install(ShippedGame(), ShippedSettings()));
    std::string box = WaitForWindow("ERROR", *game);
    ASSERT_FALSE(box.empty()) << game->Log();
    EXPECT_NE(game->Log().find("ERROR: Error to read bitmap from\nData/do_image.bmp\n and \nData/do_mask.bmp\n"
                               "Error to read mask bitmap file\nData/do_mask.bmp"),
              std::string::npos)
        << game->Log();
    EXPECT_EQ(game->Log().find("Failure to open MIDI"), std::string::npos) << "a game that did not start plays nothing";
    ASSERT_TRUE(AnswerBox(box));
    EXPECT_EQ(game->WaitForExit(), 1) << game->Log();
    EXPECT_TRUE(Windows(kCaption).empty());
}

TEST_F(EndToEnd, DivisionByZeroOnTheEntryThreadIsShownAndTheSettingsAreStillSaved)
{
    fs::path faulting = fs::path(CLAVORUNE_FAULTING_GAME);
    auto game = Start(Install(faulting, ShippedSettings()));
    std::string box = WaitForWindow("C Exception", *game);
    ASSERT_FALSE(box.empty()) << game->Log();
    EXPECT_NE(game->Log().find("C Exception: Status: INTEGER DIVIDE BY ZERO"), std::string::npos) << game->Log();
    ASSERT_TRUE(AnswerBox(box));
    EXPECT_EQ(game->WaitForExit(), 1) << game->Log();
    EXPECT_NE(ReadFile(mUserFile).find("\"ABC\"=dword:00000001"), std::string::npos) << ReadFile(mUserFile);
}

TEST_F(EndToEnd, TheGameInstalledUnderAPrefixRunsFromTheHomeFolder)
{
    const fs::path prefix = mRoot / "prefix";
    const std::string install = Shell(Quote(CLAVORUNE_CMAKE) + " --install " + Quote(CLAVORUNE_BUILD_DIR) +
                                      " --prefix " + Quote(prefix) + " 2>&1; echo status $?");
    ASSERT_NE(install.find("status 0\n"), std::string::npos) << install;
    PlayFromHome(prefix / "bin/clavorune", mRoot / "home", "installed-game.png");
    EXPECT_EQ(TempFolder::Names(prefix / "share/clavorune"),
              (std::set<std::string>{"Data", "Songs", "help", "icons", "settings.conf"}))
        << "the game writes nothing into its installation";
}

TEST_F(EndToEnd, TheDebianPackageHoldsTheInstallationAndItsGameRuns)
{
    const fs::path output = mRoot / "package";
    const std::string made = Shell("cd " + Quote(CLAVORUNE_BUILD_DIR) + " && " + Quote(CLAVORUNE_CPACK) +
                                   " -G DEB -B " + Quote(output) + " 2>&1; echo status $?");
    ASSERT_NE(made.find("status 0\n"), std::string::npos) << made;
    const fs::path package = output / (std::string("clavorune_") + CLAVORUNE_VERSION + "_" +
                                       Shell("dpkg --print-architecture | tr -d '\\n'") + ".deb");
    ASSERT_TRUE(fs::is_regular_file(package)) << made;

    const auto field = [&](const std::string& name) {
        return Shell("dpkg-deb -f " + Quote(package) + " " + name + " | tr -d '\\n'");
    };
    EXPECT_EQ(field("Package"), "clavorune");
    EXPECT_EQ(field("Version"), CLAVORUNE_VERSION);
    const std::string depends = field("Depends");
    // The libraries the programs link, and what they open at run time.
    for (const char* dependency : {"libsdl2-2.0-0", "libfluidsynth3", "libasound2", "libgtk-3-0", "libpng16-16",
                                   "libfreetype6", "libfontconfig1", "libgl1", "libegl1",
                                   "timgm6mb-soundfont | fluid-soundfont-gm", "fonts-liberation | fonts-dejavu-core",
                                   "libgl1-mesa-dri"}) {
        EXPECT_NE(depends.find(dependency), std::string::npos) << dependency << " in " << depends;
    }
    // Every file under /usr, owned by root; the programs and what they read.
    std::istringstream listing(Shell("dpkg-deb -c " + Quote(package)));
    std::set<std::string> files;
    for (std::string line; std::getline(listing, line);) {
        std::istringstream fields(line);
        std::string mode, owner, size, date, time, path;
        fields >> mode >> owner >> size >> date >> time;
        std::getline(fields >> std::ws, path);
        EXPECT_EQ(owner, "root/root") << line;
        EXPECT_EQ(path.rfind("./usr/", 0), 0u) << line;
        files.insert(path);
    }
    for (const char* file : {"./usr/bin/clavorune", "./usr/bin/clavorune-tuning", "./usr/bin/clavorune-song",
                             "./usr/bin/clavorune-snapshot", "./usr/share/clavorune/Data/French Song Demo.kvs",
                             "./usr/share/clavorune/settings.conf", "./usr/share/clavorune/help/index.html",
                             "./usr/share/applications/com.tarnwickhold.Clavorune.desktop",
                             "./usr/share/applications/com.tarnwickhold.Clavorune.Tuning.desktop",
                             "./usr/share/metainfo/com.tarnwickhold.Clavorune.metainfo.xml",
                             "./usr/share/icons/hicolor/256x256/apps/clavorune.png",
                             "./usr/share/man/man6/clavorune.6.gz", "./usr/share/doc/clavorune/copyright"}) {
        EXPECT_EQ(files.count(file), 1u) << file;
    }
    // The package manager can satisfy every dependency on this system.
    if (!Shell("command -v apt-get").empty()) {
        const std::string simulated = Shell("apt-get install --simulate " + Quote(package) + " 2>&1; echo status $?");
        EXPECT_NE(simulated.find("status 0\n"), std::string::npos) << simulated;
    }

    // Unpacked into a scratch root, its game runs as the installed one does.
    const fs::path root = mRoot / "root";
    const std::string unpacked = Shell("dpkg-deb -x " + Quote(package) + " " + Quote(root) + " 2>&1; echo status $?");
    ASSERT_NE(unpacked.find("status 0\n"), std::string::npos) << unpacked;
    PlayFromHome(root / "usr/bin/clavorune", mRoot / "home", "packaged-game.png");
}

}  // namespace
