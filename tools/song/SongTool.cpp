#include "tools/song/SongTool.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>

#include "base/Error.h"
#include "platform/SignalTranslator.h"

std::vector<BG_SongCommand>& BG_SongCommands()
{
    static std::vector<BG_SongCommand> commands;
    return commands;
}

bool BG_HasExtension(const std::string& fileName, const char* extension)
{
    std::string suffix = std::string(".") + extension;
    return fileName.size() > suffix.size() && fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string BG_WithExtension(const std::string& fileName, const char* extension)
{
    std::string::size_type dot = fileName.rfind('.');
    std::string::size_type slash = fileName.rfind('/');
    std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? fileName.substr(0, dot)
                                                                                              : fileName;
    return stem + "." + extension;
}

namespace {

void PrintUsage(std::FILE* stream)
{
    std::fprintf(stream, "usage:\n");
    for (const BG_SongCommand& command : BG_SongCommands())
        std::fprintf(stream, "  clavorune-song %s %s\n      %s\n", command.mName, command.mArguments, command.mSummary);
}

}  // namespace

int main(int argc, char** argv)
{
    // Output into a closed pipe is an error to report, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    // A fault anywhere in reading a song ends in an error text, not a core dump.
    BG_InstallSignalTranslator();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        PrintUsage(arguments.empty() ? stderr : stdout);
        return arguments.empty() ? 1 : 0;
    }
    for (const BG_SongCommand& command : BG_SongCommands()) {
        if (arguments[0] != command.mName) continue;
        arguments.erase(arguments.begin());
        const std::size_t most = std::max(command.mArgumentCount, command.mMaxArgumentCount);
        if (arguments.size() < command.mArgumentCount || arguments.size() > most) {
            std::fprintf(stderr, "usage: clavorune-song %s %s\n", command.mName, command.mArguments);
            return 1;
        }
        try {
            int status = command.mRun(arguments);
            if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
                std::fprintf(stderr, "Error to write the output\n");
                return 1;
            }
            return status;
        } catch (const BG_Error& error) {
            std::fprintf(stderr, "%s\n", error.c_str());
        } catch (const BG_SEException& exception) {
            std::fprintf(stderr, "%s\n", StatusText(exception.Code()));
        } catch (const std::exception& exception) {
            std::fprintf(stderr, "%s\n", ExceptionText(exception));
        }
        return 1;
    }
    std::fprintf(stderr, "clavorune-song: unknown command %s\n", arguments[0].c_str());
    PrintUsage(stderr);
    return 1;
}
