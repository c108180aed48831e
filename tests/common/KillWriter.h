// A writer killed in the middle of its work: a child process runs `write`
// until it is killed with SIGKILL after `delay`, as a crash or `kill -9`
// would end the program at any point of a write.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <thread>

// Answers whether the writer was killed (false: it ended on its own, or
// could not be started). `write` is called again and again until then; an
// exception it throws ends the child with a message.
inline bool BG_KillWriterAfter(const std::function<void(int round)>& write, std::chrono::microseconds delay)
{
    const pid_t writer = fork();
    if (writer < 0) {
        return false;
    }
    if (writer == 0) {
        try {
            for (int round = 0;; ++round) {
                write(round);
            }
        } catch (const std::string& error) {  // BG_Error
            std::fprintf(stderr, "the writer failed: %s\n", error.c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "the writer failed: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "the writer failed\n");
        }
        _exit(1);
    }
    std::this_thread::sleep_for(delay);
    ::kill(writer, SIGKILL);
    int status = 0;
    return waitpid(writer, &status, 0) == writer && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
