// One of our programs started as a process of its own, for the tests that
// drive the real game: under an instance name of the test program's, its
// standard error to a log file, killed when the test lets go of it while it
// still runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Variables set for a started program; an empty value unsets the variable.
using GameEnvironment = std::vector<std::pair<std::string, std::string>>;

class GameProcess {
public:
    GameProcess(const std::filesystem::path& program, const std::filesystem::path& workFolder,
                const GameEnvironment& environment, const std::filesystem::path& log)
        : mLog(log)
    {
        // The games of one test program meet only each other, never a game
        // being played or another test run.
        const std::string instance = "tests-" + std::to_string(getpid());
        mPid = fork();
        if (mPid == 0) {
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 2);
            if (chdir(workFolder.c_str()) != 0) {
                _exit(126);
            }
            setenv("CLAVORUNE_INSTANCE", instance.c_str(), 1);
            for (const auto& [name, value] : environment) {
                value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
            }
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~GameProcess()
    {
        if (mPid > 0 && !mEnded) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The exit code, or -1 when the program is still running after `limit`.
    int WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (Running() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return mEnded ? mExitCode : -1;
    }
    bool Running()
    {
        int status = 0;
        if (!mEnded && waitpid(mPid, &status, WNOHANG) == mPid) {
            mEnded = true;
            mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return !mEnded;
    }
    std::string Log() const
    {
        std::ifstream file(mLog, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void Signal(int signal) { kill(mPid, signal); }
    pid_t Pid() const { return mPid; }

private:
    pid_t mPid = -1;
    bool mEnded = false;
    int mExitCode = -1;
    std::filesystem::path mLog;
};
