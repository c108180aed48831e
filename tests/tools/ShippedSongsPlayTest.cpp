// Every shipped song played perfectly with both hands through the scripted
// driver: a player reads each state report, presses every due key of the
// learner and lets it go after its hold point. Each song must end finished,
// with every note right and no failure.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// clavorune-script on a song, talked to through its standard input and output.
class Driver {
public:
    Driver(const fs::path& stage, const fs::path& config, const fs::path& song)
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        mPid = fork();
        if (mPid == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[0]);
            close(toChild[1]);
            close(fromChild[0]);
            close(fromChild[1]);
            if (chdir(stage.c_str()) != 0) _exit(127);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            execl(CLAVORUNE_SCRIPT, CLAVORUNE_SCRIPT, "--size", "320x240", "--frame-ms", "20", "--song", song.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        mIn = fdopen(toChild[1], "w");
        mOut = fdopen(fromChild[0], "r");
    }
    ~Driver()
    {
        if (mIn) std::fclose(mIn);
        if (mOut) std::fclose(mOut);
        if (mPid > 0) waitpid(mPid, nullptr, 0);
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    bool Started() const { return mPid > 0 && mIn && mOut; }

    void Send(const std::string& line)
    {
        std::fputs((line + "\n").c_str(), mIn);
        std::fflush(mIn);
    }

    // The next state report, or null when the program has gone.
    nlohmann::json State()
    {
        Send("state");
        std::string line;
        for (int c; (c = std::fgetc(mOut)) != EOF && c != '\n';) line += static_cast<char>(c);
        return line.empty() ? nlohmann::json() : nlohmann::json::parse(line);
    }

    // Closes the program's input (its end of script) and answers its exit status.
    int Close()
    {
        std::fclose(mIn);
        mIn = nullptr;
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t mPid = -1;
    FILE* mIn = nullptr;
    FILE* mOut = nullptr;
};

// Plays the song to its end; answers the last state report.
nlohmann::json PlayPerfectly(Driver& driver)
{
    nlohmann::json state = driver.State();
    if (state.is_null()) return state;
    EXPECT_EQ(state["hand"], 3) << "the game starts in both-hands mode";
    // A generous bound: three times the song's length in frames.
    const long frames = 1000 + 3 * state["end"].get<long>() / 20;
    std::set<int> pressed;
    for (long frame = 0; frame < frames && !state["finished"].get<bool>(); ++frame) {
        for (const nlohmann::json& due : state["due"]) {
            const int pitch = due["pitch"];
            if (due["automatic"].get<bool>()) continue;
            if (pressed.count(pitch)) {
                if (due["done"].get<bool>() || due["pos"].get<double>() > due["hold"].get<double>()) {
                    driver.Send("off " + std::to_string(pitch));
                    pressed.erase(pitch);
                }
            } else if (!due["done"].get<bool>() && !due["held"].get<bool>()) {
                driver.Send("on " + std::to_string(pitch));
                pressed.insert(pitch);
            }
        }
        driver.Send("frames 1");
        state = driver.State();
        if (state.is_null()) return state;
    }
    for (int pitch : pressed) driver.Send("off " + std::to_string(pitch));
    driver.Send("frames 1");
    return driver.State();
}

TEST(ShippedSongs, EachPlaysToItsEndWithEveryNoteRightInBothHandsMode)
{
    const char* stageText = std::getenv("CLAVORUNE_STAGE_DIR");
    if (!stageText) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    const fs::path stage = stageText;
    std::vector<fs::path> songs;
    for (const auto& book : fs::directory_iterator(stage / "Songs")) {
        if (!book.is_directory()) continue;
        for (const auto& song : fs::directory_iterator(book.path())) songs.push_back(fs::relative(song.path(), stage));
    }
    std::sort(songs.begin(), songs.end());
    ASSERT_GE(songs.size(), 30u);
    for (const fs::path& song : songs) {
        SCOPED_TRACE(song.string());
        TempFolder config;
        Driver driver(stage, config.Path(), song);
        ASSERT_TRUE(driver.Started());
        const nlohmann::json last = PlayPerfectly(driver);
        ASSERT_FALSE(last.is_null()) << "the driver ended before the song did";
        EXPECT_TRUE(last["finished"].get<bool>());
        EXPECT_EQ(last["right"], last["total"]);
        EXPECT_NE(last["total"], "0");
        EXPECT_EQ(last["failures"], 0);
        EXPECT_EQ(driver.Close(), 0);
    }
}

}  // namespace
