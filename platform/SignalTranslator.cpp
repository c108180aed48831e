#include "platform/SignalTranslator.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "base/Error.h"

namespace {

// The thread whose faults are translated, and its stack (lowest address).
std::atomic<pid_t> gEntryThread{0};
std::atomic<std::uintptr_t> gStackLow{0};

// Faults this far below the lowest address of the stack count as a stack
// overflow (the kernel keeps a gap of 256 pages below a growing stack).
constexpr std::uintptr_t kGuardArea = 1024 * 1024;
constexpr int kFaults[] = {SIGFPE, SIGSEGV, SIGILL, SIGBUS};

bool IsStackOverflow(const void* address)
{
    const auto fault = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t low = gStackLow.load(std::memory_order_relaxed);
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return low != 0 && fault < low + page && fault + kGuardArea >= low;
}

void RestoreDefault(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void Translate(int signal, siginfo_t* info, void*)
{
    // si_code <= 0: sent by a process (kill, raise, sigqueue), not a fault
    // of an instruction; there is nothing to unwind from.
    if (::gettid() != gEntryThread.load(std::memory_order_relaxed) || info->si_code <= 0) {
        RestoreDefault(signal);
        ::raise(signal);  // not blocked (SA_NODEFER): the default action runs now
        return;
    }
    // SA_NODEFER leaves the signal unblocked, so leaving the handler by
    // an exception keeps the thread's signal mask as it was.
    throw BG_SEException(BG_FaultStatus(signal, info->si_code,
                                        signal == SIGSEGV && IsStackOverflow(info->si_addr)));
}

// The alternate stack that the handler runs on, so that it can run when the
// thread's own stack is full.
bool InstallAlternateStack()
{
    static void* stack = nullptr;
    static size_t size = 0;
    if (!stack) {
        size = 64 * 1024;
        const long minimum = ::sysconf(_SC_MINSIGSTKSZ);
        if (minimum > 0 && static_cast<size_t>(minimum) * 4 > size) {
            size = static_cast<size_t>(minimum) * 4;
        }
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            return false;
        }
        stack = memory;
    }
    stack_t alternate {};
    alternate.ss_sp = stack;
    alternate.ss_size = size;
    return ::sigaltstack(&alternate, nullptr) == 0;
}

std::uintptr_t LowestStackAddress()
{
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) {
        return 0;
    }
    void* address = nullptr;
    size_t size = 0;
    const int result = ::pthread_attr_getstack(&attributes, &address, &size);
    ::pthread_attr_destroy(&attributes);
    return result == 0 ? reinterpret_cast<std::uintptr_t>(address) : 0;
}

}  // namespace

u32 BG_FaultStatus(int signal, int code, bool stackOverflow)
{
    switch (signal) {
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTSUB: return 0xC0000092;
        case FPE_FLTUND: return 0xC0000093;
        default: return 0xC0000090;  // FPE_FLTINV and undiagnosed faults
        }
    case SIGSEGV: return stackOverflow ? 0xC00000FD : 0xC0000005;
    case SIGILL: return 0xC000001D;
    case SIGBUS: return 0x80000002;
    default: return 0xFFFFFFFF;
    }
}

void BG_InstallSignalTranslator()
{
    const bool alternate = InstallAlternateStack();
    gStackLow.store(alternate ? LowestStackAddress() : 0, std::memory_order_relaxed);
    gEntryThread.store(::gettid(), std::memory_order_relaxed);
    struct sigaction action {};
    action.sa_sigaction = Translate;
    action.sa_flags = SA_SIGINFO | SA_NODEFER | (alternate ? SA_ONSTACK : 0);
    sigemptyset(&action.sa_mask);
    for (const int signal : kFaults) {
        ::sigaction(signal, &action, nullptr);
    }
}
