// A MIDI file played through the scripted driver: the built-in song,
// exported and imported back, played along by a learner who reads the due
// notes from the driver's state reports, strikes each one and lets go of it
// once it has passed its hold point, gets every note right.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "common/TempFolder.h"
#include "midi/MIDIFile.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"

namespace {

// clavorune-script with its standard input and output on pipes, so that a
// test can answer each state report.
class Driver {
public:
    Driver(const std::string& stage, const std::string& config, const std::string& arguments)
    {
        int toDriver[2], fromDriver[2];
        if (pipe(toDriver) != 0 || pipe(fromDriver) != 0) return;
        mPid = fork();
        if (mPid == 0) {
            dup2(toDriver[0], 0);
            dup2(fromDriver[1], 1);
            close(toDriver[1]);
            close(fromDriver[0]);
            const std::string command = "cd '" + stage + "' && XDG_CONFIG_HOME='" + config + "' exec '" +
                                        CLAVORUNE_SCRIPT + "' " + arguments + " 2>/dev/null";
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toDriver[0]);
        close(fromDriver[1]);
        mIn = fdopen(toDriver[1], "w");
        mOut = fdopen(fromDriver[0], "r");
    }
    ~Driver()
    {
        if (mIn) std::fclose(mIn);
        if (mOut) std::fclose(mOut);
        if (mPid > 0) waitpid(mPid, &mStatus, 0);
    }
    bool Started() const { return mIn && mOut && mPid > 0; }
    void Send(const std::string& lines)
    {
        std::fputs(lines.c_str(), mIn);
        std::fflush(mIn);
    }
    // Asks for a state report and waits for it; null at the end of output.
    nlohmann::json State()
    {
        Send("state\n");
        std::string line;
        for (int c; (c = std::fgetc(mOut)) != EOF && c != '\n';) line += char(c);
        return line.empty() ? nlohmann::json() : nlohmann::json::parse(line);
    }
    // Ends the program and answers its exit status.
    int Quit()
    {
        Send("quit\n");
        std::fclose(mIn);
        mIn = nullptr;
        waitpid(mPid, &mStatus, 0);
        mPid = -1;
        return WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : -1;
    }

private:
    pid_t mPid = -1;
    int mStatus = 0;
    std::FILE* mIn = nullptr;
    std::FILE* mOut = nullptr;
};

TEST(ScriptMIDISong, TheImportedBuiltInSongIsPlayedAlongWithEveryNoteRight)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    if (!stage) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    TempFolder folder;
    BG_StaffObjectArray builtIn;
    BG_BinStaffObjectFile().Read(std::string(stage) + "/Data/French Song Demo.kvs", builtIn);
    builtIn.Rebuild();
    builtIn.ArrangeObjects();
    const std::string song = folder.Path("French Song Demo.mid");
    BG_MIDIFile().WriteScore(song, builtIn);

    Driver driver(stage, folder.Path("config"), "--size 160x120 --frame-ms 10 --song '" + song + "'");
    ASSERT_TRUE(driver.Started());
    std::array<bool, 128> down{};
    nlohmann::json state = driver.State();
    ASSERT_FALSE(state.is_null());
    EXPECT_EQ(state["song"], "French Song Demo");
    // The song lasts about 40 s: 4,000 frames; a learner who stalled it
    // would run into the limit.
    for (int frame = 0; frame < 8000 && !state.is_null() && state["finished"] == false; ++frame) {
        std::array<bool, 128> wanted{};
        for (const nlohmann::json& note : state["due"])
            if (note["automatic"] == false && note["done"] == false &&
                note["pos"].get<double>() <= note["hold"].get<double>())
                wanted[note["pitch"].get<int>()] = true;
        std::string keys;
        for (int pitch = 0; pitch < 128; ++pitch) {
            if (wanted[pitch] != down[pitch]) keys += (wanted[pitch] ? "on " : "off ") + std::to_string(pitch) + "\n";
            down[pitch] = wanted[pitch];
        }
        driver.Send(keys + "frames 1\n");
        state = driver.State();
    }
    ASSERT_FALSE(state.is_null()) << "the driver ended early";
    EXPECT_EQ(state["finished"], true);
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(state["right"], state["total"]);
    EXPECT_GT(std::stoi(state["right"].get<std::string>()), 100);
    EXPECT_EQ(driver.Quit(), 0);
}

}  // namespace
