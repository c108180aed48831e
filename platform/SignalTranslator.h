// Turns hardware faults on the entry thread into C++ exceptions.
//
// After BG_InstallSignalTranslator, an integer division by zero, a bad
// memory access, an illegal instruction or a bus error on the calling
// thread raises BG_SEException with the matching status code (for example
// 0xC0000094, "Status: INTEGER DIVIDE BY ZERO"), which travels up to the
// catch points like any other error. This needs all code to be built with
// -fnon-call-exceptions. A stack overflow is caught on an alternate signal
// stack and raised as 0xC00000FD.
//
// A fault on any other thread is not translated: the handler restores the
// signal's default action and the fault kills the process as usual. So do
// signals that another process sends.
#pragma once

#include <csignal>

#include "base/Types.h"

// Installs the translator for the calling thread (the entry thread).
// Calling it again moves it to the calling thread.
void BG_InstallSignalTranslator();

// The status code for a fault: the signal, its si_code, and whether the
// faulting address lies in the guard area below the entry thread's stack.
u32 BG_FaultStatus(int signal, int code, bool stackOverflow);
