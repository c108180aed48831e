// Counts the frames a program shows, for measuring scripts: preloaded
// (LD_PRELOAD) into the game, it passes every SDL_GL_SwapWindow and
// gtk_dialog_run on and keeps, in the file named by
// CLAVORUNE_SWAP_COUNT_FILE (read by the script while the game runs), four
// 64-bit words: the number of swaps, the CLOCK_MONOTONIC times in ns of the
// first and the second swap, and the ns spent in message boxes.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>

struct SDL_Window;
struct _GtkDialog;

namespace {

std::atomic<std::uint64_t>* Counter()
{
    static std::atomic<std::uint64_t>* counter = [] () -> std::atomic<std::uint64_t>* {
        const char* path = std::getenv("CLAVORUNE_SWAP_COUNT_FILE");
        if (path == nullptr) return nullptr;
        const int file = open(path, O_RDWR | O_CREAT, 0600);
        if (file < 0) return nullptr;
        if (ftruncate(file, 32) != 0) {
            close(file);
            return nullptr;
        }
        void* memory = mmap(nullptr, 32, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        close(file);
        return memory == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(memory);
    }();
    return counter;
}

std::uint64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    using Swap = void (*)(SDL_Window*);
    static Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (next != nullptr) next(window);
    if (std::atomic<std::uint64_t>* words = Counter()) {
        const std::uint64_t count = words[0].fetch_add(1) + 1;
        if (count <= 2) words[count].store(Now());
    }
}

extern "C" int gtk_dialog_run(_GtkDialog* dialog)
{
    using Run = int (*)(_GtkDialog*);
    static Run next = reinterpret_cast<Run>(dlsym(RTLD_NEXT, "gtk_dialog_run"));
    const std::uint64_t begin = Now();
    const int answer = next != nullptr ? next(dialog) : 0;
    if (std::atomic<std::uint64_t>* words = Counter()) words[3].fetch_add(Now() - begin);
    return answer;
}
