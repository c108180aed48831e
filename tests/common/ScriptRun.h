// Runs clavorune-script in the stage folder with a settings folder of its
// own, and collects its exit status, its state reports and its errors.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/TempFolder.h"

struct BG_ScriptResult {
    int mStatus = -1;
    std::vector<nlohmann::json> mStates;  // one per "state" line
    std::string mErrors;                  // standard error
};

class BG_ScriptRunner {
public:
    // The settings folder (XDG_CONFIG_HOME, and the learner's files under
    // XDG_DATA_HOME) lives as long as the runner, so that a later run sees
    // what an earlier one stored.
    const std::filesystem::path& ConfigFolder() const { return mConfig.Path(); }
    std::filesystem::path UserSettingsFile() const
    {
        return mConfig.Path() / "Tarnwickhold/Clavorune/2/settings.conf";
    }
    // The user's data folder (XDG_DATA_HOME) is kept beside the settings.
    std::filesystem::path DataFolder() const { return mConfig.Path() / "data"; }
    std::filesystem::path ResultsFile() const { return DataFolder() / "Tarnwickhold/Clavorune/results.tsv"; }

    // Runs that follow have at most this much heap and other private memory
    // (RLIMIT_DATA), as on a machine that has no more to give.
    void LimitMemory(std::size_t megabytes) { mDataLimitKB = megabytes * 1024; }

    // script goes in as a file, or on standard input when fromStdin is set.
    // arguments come before the script's name; workFolder defaults to the stage.
    BG_ScriptResult Run(const std::string& script, const std::string& arguments = "", bool fromStdin = false,
                        const std::filesystem::path& workFolder = {})
    {
        const std::filesystem::path scriptFile = mFiles.Path() / "script.txt";
        const std::filesystem::path out = mFiles.Path() / "out.txt";
        const std::filesystem::path err = mFiles.Path() / "err.txt";
        TempFolder::Write(scriptFile, script);
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        const std::filesystem::path folder = workFolder.empty() ? std::filesystem::path(stage ? stage : ".") : workFolder;
        const std::string limit = mDataLimitKB ? "ulimit -d " + std::to_string(mDataLimitKB) + " && " : "";
        std::string command = "cd " + Quote(folder) + " && " + limit + "XDG_CONFIG_HOME=" + Quote(mConfig.Path()) +
                              " XDG_DATA_HOME=" + Quote(DataFolder()) + " " +
                              Quote(CLAVORUNE_SCRIPT) + " " + arguments + (fromStdin ? " < " : " ") +
                              Quote(scriptFile) + " > " + Quote(out) + " 2> " + Quote(err);
        const int status = std::system(command.c_str());
        BG_ScriptResult result;
        result.mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.mErrors = TempFolder::Read(err);
        std::istringstream lines(TempFolder::Read(out));
        for (std::string line; std::getline(lines, line);) {
            result.mStates.push_back(nlohmann::json::parse(line));
        }
        return result;
    }

    static std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

private:
    TempFolder mConfig;
    TempFolder mFiles;
    std::size_t mDataLimitKB = 0;
};
