#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <thread>

#include "base/Error.h"
#include "platform/SignalTranslator.h"

namespace {

// The faults are real ones; the sanitizers must not catch them first.
#define CLAVORUNE_FAULTS __attribute__((noinline, no_sanitize_undefined))

volatile int gZero = 0;
volatile int gSink = 0;

CLAVORUNE_FAULTS void DivideByZero()
{
    gSink = 10 / gZero;
}

CLAVORUNE_FAULTS void WriteThroughNull()
{
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

volatile int gDepthLimit = 1 << 30;
void NoOp(int) {}
// Called at every level: the compiler must assume it may throw, as real
// code does, or it would drop the catch around a recursion of plain stores
// (stores to the stack are taken not to trap).
void (*volatile gEveryLevel)(int) = NoOp;

CLAVORUNE_FAULTS int Recurse(int depth)
{
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    gEveryLevel(depth);
    if (depth == gDepthLimit) {
        return pad[0];
    }
    return Recurse(depth + 1) + pad[0];
}

// The status code of the BG_SEException that `fault` raises; 0 for none.
template <typename Fault>
u32 StatusOf(Fault fault)
{
    try {
        fault();
    } catch (const BG_SEException& exception) {
        return exception.Code();
    }
    return 0;
}

TEST(SignalTranslator, IntegerDivisionByZeroArrivesAsAnException)
{
    BG_InstallSignalTranslator();
    const u32 code = StatusOf(DivideByZero);
    EXPECT_EQ(code, 0xC0000094u);
    EXPECT_STREQ(StatusText(code), "Status: INTEGER DIVIDE BY ZERO");
}

TEST(SignalTranslator, NullWriteArrivesAsAccessViolation)
{
    BG_InstallSignalTranslator();
    const u32 code = StatusOf(WriteThroughNull);
    EXPECT_EQ(code, 0xC0000005u);
    EXPECT_STREQ(StatusText(code), "Status: ACCESS VIOLATION");
}

TEST(SignalTranslator, EveryFaultIsTranslatedNotJustTheFirst)
{
    // Leaving the handler by an exception must leave the signals unblocked.
    BG_InstallSignalTranslator();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StatusOf(DivideByZero), 0xC0000094u) << i;
        EXPECT_EQ(StatusOf(WriteThroughNull), 0xC0000005u) << i;
    }
    sigset_t mask;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &mask), 0);
    for (const int signal : {SIGFPE, SIGSEGV, SIGILL, SIGBUS}) {
        EXPECT_FALSE(sigismember(&mask, signal)) << signal;
    }
}

TEST(SignalTranslator, StackOverflowArrivesOnTheAlternateStack)
{
    struct rlimit stack {};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &stack), 0);
    if (stack.rlim_cur == RLIM_INFINITY) {
        GTEST_SKIP() << "the stack has no size limit, so it cannot overflow into its guard area";
    }
    BG_InstallSignalTranslator();
    EXPECT_EQ(StatusOf([] { gSink = Recurse(0); }), 0xC00000FDu);
    EXPECT_EQ(StatusOf(DivideByZero), 0xC0000094u);  // and it still works afterwards
}

TEST(SignalTranslator, StatusCodesOfTheFaults)
{
    struct Case {
        int signal;
        int code;
        bool stackOverflow;
        u32 status;
    };
    const Case cases[] = {
        {SIGFPE, FPE_INTDIV, false, 0xC0000094}, {SIGFPE, FPE_INTOVF, false, 0xC0000095},
        {SIGFPE, FPE_FLTDIV, false, 0xC000008E}, {SIGFPE, FPE_FLTRES, false, 0xC000008F},
        {SIGFPE, FPE_FLTINV, false, 0xC0000090}, {SIGFPE, FPE_FLTOVF, false, 0xC0000091},
        {SIGFPE, FPE_FLTSUB, false, 0xC0000092}, {SIGFPE, FPE_FLTUND, false, 0xC0000093},
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005}, {SIGSEGV, SEGV_ACCERR, false, 0xC0000005},
        {SIGSEGV, SEGV_MAPERR, true, 0xC00000FD}, {SIGILL, ILL_ILLOPC, false, 0xC000001D},
        {SIGBUS, BUS_ADRALN, false, 0x80000002},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BG_FaultStatus(c.signal, c.code, c.stackOverflow), c.status) << c.signal << "/" << c.code;
    }
}

TEST(SignalTranslatorDeathTest, AFaultOnAnotherThreadKillsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            BG_InstallSignalTranslator();
            std::thread([] { DivideByZero(); }).join();
        },
        testing::KilledBySignal(SIGFPE), "");
    EXPECT_EXIT(
        {
            BG_InstallSignalTranslator();
            std::thread([] { WriteThroughNull(); }).join();
        },
        testing::KilledBySignal(SIGSEGV), "");
}

TEST(SignalTranslatorDeathTest, ASignalSentByAProcessIsNotTranslated)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            BG_InstallSignalTranslator();
            try {
                std::raise(SIGFPE);
            } catch (...) {
                std::_Exit(3);
            }
        },
        testing::KilledBySignal(SIGFPE), "");
}

}  // namespace
