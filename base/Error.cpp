#include "base/Error.h"

#include <filesystem>
#include <ios>
#include <new>

namespace {

struct StatusEntry {
    u32 code;
    const char* text;
};

constexpr StatusEntry kStatusTexts[] = {
    {0x00000000, "Status: WAIT 0"},
    {0x00000080, "Status: ABANDONED WAIT 0"},
    {0x000000C0, "Status: USER APC"},
    {0x00000102, "Status: TIMEOUT"},
    {0x00000103, "Status: PENDING"},
    {0x40000005, "Status: SEGMENT NOTIFICATION"},
    {0x80000001, "Status: GUARD PAGE VIOLATION"},
    {0x80000002, "Status: DATATYPE MISALIGNMENT"},
    {0x80000003, "Status: BREAKPOINT"},
    {0x80000004, "Status: SINGLE STEP"},
    {0xC0000005, "Status: ACCESS VIOLATION"},
    {0xC0000006, "Status: IN PAGE ERROR"},
    {0xC0000008, "Status: INVALID HANDLE"},
    {0xC0000017, "Status: NO MEMORY"},
    {0xC000001D, "Status: ILLEGAL INSTRUCTION"},
    {0xC0000025, "Status: NONCONTINUABLE EXCEPTION"},
    {0xC0000026, "Status: INVALID DISPOSITION"},
    {0xC000008C, "Status: ARRAY BOUNDS EXCEEDED"},
    {0xC000008D, "Status: FLOAT DENORMAL OPERAND"},
    {0xC000008E, "Status: FLOAT DIVIDE BY ZERO"},
    {0xC000008F, "Status: FLOAT INEXACT RESULT"},
    {0xC0000090, "Status: FLOAT INVALID OPERATION"},
    {0xC0000091, "Status: FLOAT OVERFLOW"},
    {0xC0000092, "Status: FLOAT STACK CHECK"},
    {0xC0000093, "Status: FLOAT UNDERFLOW"},
    {0xC0000094, "Status: INTEGER DIVIDE BY ZERO"},
    {0xC0000095, "Status: INTEGER OVERFLOW"},
    {0xC0000096, "Status: PRIVILEGED INSTRUCTION"},
    {0xC00000FD, "Status: STACK OVERFLOW"},
    {0xC000013A, "Status: CONTROL C EXIT"},
    {0xC00002B4, "Status: FLOAT MULTIPLE FAULTS"},
    {0xC00002B5, "Status: FLOAT MULTIPLE TRAPS"},
    {0xC00002C0, "Status: ILLEGAL VLM REFERENCE"},
};

}  // namespace

const char* StatusText(u32 code)
{
    for (const StatusEntry& entry : kStatusTexts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return "UNKNOWN EXCEPTION STATUS";
}

BG_ExceptionKind ExceptionKind(const std::exception& exception)
{
    // The standard library has no counterpart of the unsupported-operation,
    // archive, resource and user kinds; they keep their places in the order.
    if (dynamic_cast<const std::bad_alloc*>(&exception)) {
        return BG_ExceptionKind::OutOfMemory;
    }
    if (dynamic_cast<const std::ios_base::failure*>(&exception) ||
        dynamic_cast<const std::filesystem::filesystem_error*>(&exception)) {
        return BG_ExceptionKind::File;
    }
    return BG_ExceptionKind::Unknown;
}

const char* ExceptionKindText(BG_ExceptionKind kind)
{
    switch (kind) {
    case BG_ExceptionKind::OutOfMemory: return "Out-of-memory exception";
    case BG_ExceptionKind::UnsupportedOperation: return "Request for an unsupported operation";
    case BG_ExceptionKind::Archive: return "Archive-specific exception";
    case BG_ExceptionKind::File: return "File-specific exception";
    case BG_ExceptionKind::Resource: return "Windows resource not found or not createable";
    case BG_ExceptionKind::User: return "Exception that indicates that a resource could not be found";
    case BG_ExceptionKind::Unknown: break;
    }
    return "Unknown";
}

const char* ExceptionText(const std::exception& exception)
{
    return ExceptionKindText(ExceptionKind(exception));
}
