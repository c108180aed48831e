// For tests that drive our programs on the test's X server with xdotool:
// running a command and finding windows by their name.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// What the shell command writes on standard output.
inline std::string Shell(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        pclose(pipe);
    }
    return output;
}

// The X windows whose name is exactly `name` (only the mapped ones when
// onlyVisible is set).
inline std::vector<std::string> Windows(const std::string& name, bool onlyVisible = false)
{
    std::vector<std::string> ids;
    std::istringstream lines(Shell(std::string("xdotool search ") + (onlyVisible ? "--onlyvisible " : "") +
                                   "--name '^" + name + "$' 2>/dev/null"));
    for (std::string id; std::getline(lines, id);) {
        if (!id.empty()) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Why such a test cannot run here, or "" when it can.
inline std::string MissingDesktopDriver()
{
    if (std::getenv("DISPLAY") == nullptr) {
        return "needs an X display (scripts/test runs the tests under xvfb-run)";
    }
    if (Shell("command -v xdotool").empty()) {
        return "needs xdotool";
    }
    return "";
}
