// The program's one error type, the operating-system exception type, and
// the texts that describe both and the standard library's exceptions.
#pragma once

#include <exception>
#include <string>

#include "base/Types.h"

// A failure: the whole message text. Raised by value, caught by reference.
class BG_Error : public std::string {
public:
    BG_Error() = default;
    BG_Error(const char* text) : std::string(text) {}
    BG_Error(std::string text) : std::string(std::move(text)) {}
};

// A hardware fault (division by zero, bad memory access, ...) translated into
// an exception on the entry thread; holds the matching Windows status code.
class BG_SEException {
public:
    explicit BG_SEException(u32 code) : mCode(code) {}
    u32 Code() const { return mCode; }

private:
    u32 mCode;
};

// "Status: INTEGER DIVIDE BY ZERO" and the other status texts.
const char* StatusText(u32 code);

// The kind of a standard-library exception, in the order in which the kinds
// are tested.
enum class BG_ExceptionKind {
    OutOfMemory,
    UnsupportedOperation,
    Archive,
    File,
    Resource,
    User,
    Unknown,
};

BG_ExceptionKind ExceptionKind(const std::exception& exception);
const char* ExceptionKindText(BG_ExceptionKind kind);

// The text for an exception of the standard library.
const char* ExceptionText(const std::exception& exception);
