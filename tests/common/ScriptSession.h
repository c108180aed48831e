// A running clavorune-script that a test plays along with: commands go to
// its standard input, state reports come back one line each. It runs in the
// stage folder (or a folder of the test's) with a settings folder of the
// test's; standard error goes to a file for the failure messages.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/TempFolder.h"

class BG_ScriptSession {
public:
    BG_ScriptSession(const std::filesystem::path& configHome, std::vector<std::string> arguments,
                     const std::filesystem::path& workFolder = {})
        : mErrorFile(mFiles.Path() / "err.txt")
    {
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        const std::filesystem::path folder = workFolder.empty() ? std::filesystem::path(stage ? stage : ".") : workFolder;
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            return;
        }
        arguments.insert(arguments.begin(), CLAVORUNE_SCRIPT);
        mPid = fork();
        if (mPid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            const int err = open(mErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], err}) {
                close(fd);
            }
            if (chdir(folder.c_str()) != 0) {
                _exit(126);
            }
            setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
            setenv("XDG_DATA_HOME", (configHome / "data").c_str(), 1);
            std::vector<char*> argv;
            for (std::string& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        mInput = toChild[1];
        mOutput = fromChild[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~BG_ScriptSession()
    {
        if (mInput >= 0) {
            close(mInput);
        }
        if (mOutput >= 0) {
            close(mOutput);
        }
        if (mPid > 0 && !mEnded) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    BG_ScriptSession(const BG_ScriptSession&) = delete;
    BG_ScriptSession& operator=(const BG_ScriptSession&) = delete;

    bool Running() const { return mPid > 0 && mInput >= 0; }

    void Send(const std::string& line)
    {
        const std::string text = line + "\n";
        if (mInput < 0 || write(mInput, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            mBroken = true;
        }
    }

    // Asks for a report and waits for its line; null when none came in time.
    nlohmann::json State(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        Send("state");
        const auto end = std::chrono::steady_clock::now() + limit;
        while (true) {
            const auto lineEnd = mPending.find('\n');
            if (lineEnd != std::string::npos) {
                const std::string line = mPending.substr(0, lineEnd);
                mPending.erase(0, lineEnd + 1);
                return nlohmann::json::parse(line);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd ready{mOutput, POLLIN, 0};
            if (mBroken || left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                return nullptr;
            }
            char buffer[4096];
            const ssize_t got = read(mOutput, buffer, sizeof buffer);
            if (got <= 0) {
                return nullptr;
            }
            mPending.append(buffer, static_cast<size_t>(got));
        }
    }

    // Ends the script (the program's closing) and answers the exit status,
    // or -1 when the program has not ended in time.
    int Finish(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        if (mInput >= 0) {
            close(mInput);
            mInput = -1;
        }
        const auto end = std::chrono::steady_clock::now() + limit;
        while (mPid > 0 && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mEnded = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    std::string Errors() const { return TempFolder::Read(mErrorFile); }

private:
    TempFolder mFiles;
    std::filesystem::path mErrorFile;
    pid_t mPid = -1;
    int mInput = -1;
    int mOutput = -1;
    bool mEnded = false;
    bool mBroken = false;
    std::string mPending;
};
