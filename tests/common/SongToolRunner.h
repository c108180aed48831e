// Runs the staged clavorune-song as a user would, through the shell, and
// collects its exit status and output.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TempFolder.h"

struct Result {
    int status = -1;
    bool signalled = false;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class SongTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!getenv("CLAVORUNE_STAGE_DIR")) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    }
};

inline Result RunTool(const TempFolder& folder, const std::vector<std::string>& arguments)
{
    std::string command = Quote(std::string(getenv("CLAVORUNE_STAGE_DIR")) + "/clavorune-song");
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    command += " >" + Quote(folder.Path(".out")) + " 2>" + Quote(folder.Path(".err"));
    int raw = system(command.c_str());
    Result result;
    // The shell reports a child killed by a signal as 128 + the signal.
    result.signalled = WIFSIGNALED(raw) || (WIFEXITED(raw) && WEXITSTATUS(raw) > 128);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = TempFolder::Read(folder.Path(".out"));
    result.err = TempFolder::Read(folder.Path(".err"));
    std::filesystem::remove(folder.Path(".out"));
    std::filesystem::remove(folder.Path(".err"));
    return result;
}
