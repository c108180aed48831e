// Counts the frames a program shows, for measuring scripts: preloaded
// (LD_PRELOAD) into the game, it passes every SDL_GL_SwapWindow on and
// counts it in the first eight bytes of the file named by
// CLAVORUNE_SWAP_COUNT_FILE, which the script reads while the game runs.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

struct SDL_Window;

namespace {

std::atomic<std::uint64_t>* Counter()
{
    static std::atomic<std::uint64_t>* counter = [] () -> std::atomic<std::uint64_t>* {
        const char* path = std::getenv("CLAVORUNE_SWAP_COUNT_FILE");
        if (path == nullptr) return nullptr;
        const int file = open(path, O_RDWR | O_CREAT, 0600);
        if (file < 0) return nullptr;
        if (ftruncate(file, 8) != 0) {
            close(file);
            return nullptr;
        }
        void* memory = mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        close(file);
        return memory == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(memory);
    }();
    return counter;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    using Swap = void (*)(SDL_Window*);
    static Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (next != nullptr) next(window);
    if (std::atomic<std::uint64_t>* counter = Counter()) counter->fetch_add(1);
}
