// clavorune-script: the game without a window, driven by a script, for
// tests, bug reports and pictures. Run it in a stage folder (Data/, Songs/).
//
//   clavorune-script [--size WxH] [--frame-ms N] [--song PATH] [SCRIPT]
//
// Commands come one a line from SCRIPT or standard input; see docs/script.md.
// Exit status: 0 after the program's closing, 1 when an error ended the game,
// 2 for a bad command line or script line.

#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/Shell.h"
#include "platform/SignalTranslator.h"
#include "tools/script/ScriptCommand.h"
#include "tools/script/ScriptGame.h"
#include "tools/script/ScriptHost.h"

namespace {

constexpr int kGameError = 1;
constexpr int kBadInput = 2;
constexpr u32 kLargestSide = 8192;
constexpr u32 kLongestFrameMs = 60000;

int Usage()
{
    std::fprintf(stderr, "usage: clavorune-script [--size WxH] [--frame-ms N] [--song PATH] [SCRIPT]\n");
    return kBadInput;
}

bool ParseNumber(const std::string& text, u32 lowest, u32 highest, u32& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= lowest && value <= highest;
}

bool ParseSize(const std::string& text, u32& width, u32& height)
{
    const auto x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), 1, kLargestSide, width) &&
           ParseNumber(text.substr(x + 1), 1, kLargestSide, height);
}

void ReportBadLine(u32 number, const std::string& reason)
{
    std::fprintf(stderr, "clavorune-script: line %u: %s\n", number, reason.c_str());
}

struct ScriptLine {
    u32 mNumber;
    BG_ScriptCommand mCommand;
};

}  // namespace

int main(int argc, char** argv)
{
    BG_ScriptOptions options;
    std::string scriptFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], options.mWidth, options.mHeight)) {
                std::fprintf(stderr, "clavorune-script: bad size \"%s\" (WxH, 1 to %u)\n", argv[i], kLargestSide);
                return kBadInput;
            }
        } else if (arg == "--frame-ms" && hasValue) {
            if (!ParseNumber(argv[++i], 1, kLongestFrameMs, options.mFrameMs)) {
                std::fprintf(stderr, "clavorune-script: bad frame length \"%s\" (1 to %u ms)\n", argv[i],
                             kLongestFrameMs);
                return kBadInput;
            }
        } else if (arg == "--song" && hasValue) {
            options.mSong = argv[++i];
        } else if (arg.rfind("--", 0) == 0 || !scriptFile.empty()) {
            return Usage();
        } else {
            scriptFile = arg;
        }
    }

    // A script file is checked whole before the game starts; standard input
    // line by line, since a program may be playing along.
    std::vector<ScriptLine> script;
    std::ifstream file;
    if (!scriptFile.empty()) {
        file.open(scriptFile);
        if (!file) {
            std::fprintf(stderr, "clavorune-script: cannot read %s\n", scriptFile.c_str());
            return kBadInput;
        }
        std::string text;
        for (u32 number = 1; std::getline(file, text); ++number) {
            ScriptLine line{number, {}};
            try {
                if (BG_ParseScriptLine(text, line.mCommand)) {
                    script.push_back(line);
                }
            } catch (const BG_ScriptLineError& error) {
                ReportBadLine(number, error.what());
                return kBadInput;
            }
        }
    }

    BG_InstallSignalTranslator();
    BG_ScriptHost host(BG_ProgramScriptGame(), options, std::cout);
    int status = 0;
    try {
        host.Start();
        if (!scriptFile.empty()) {
            for (const ScriptLine& line : script) {
                if (!host.Run(line.mCommand)) {
                    break;
                }
            }
        } else {
            std::string text;
            for (u32 number = 1; std::getline(std::cin, text); ++number) {
                BG_ScriptCommand command;
                try {
                    if (!BG_ParseScriptLine(text, command)) {
                        continue;
                    }
                } catch (const BG_ScriptLineError& error) {
                    ReportBadLine(number, error.what());
                    status = kBadInput;
                    break;
                }
                if (!host.Run(command)) {
                    break;
                }
            }
        }
    } catch (...) {
        BG_ShowEscapedError(std::current_exception(), false);
        status = kGameError;
    }
    try {
        host.Close();
    } catch (...) {
        BG_ShowEscapedError(std::current_exception(), true);
        if (status == 0) {
            status = kGameError;
        }
    }
    return status;
}
