#include <gtest/gtest.h>

#include <filesystem>
#include <ios>
#include <new>
#include <stdexcept>

#include "base/Error.h"

namespace {

TEST(StatusText, KnownAndUnknownCodes)
{
    struct Case {
        u32 code;
        const char* text;
    };
    const Case cases[] = {
        {0x00000000, "Status: WAIT 0"},
        {0x80000002, "Status: DATATYPE MISALIGNMENT"},
        {0xC0000005, "Status: ACCESS VIOLATION"},
        {0xC000001D, "Status: ILLEGAL INSTRUCTION"},
        {0xC000008E, "Status: FLOAT DIVIDE BY ZERO"},
        {0xC0000094, "Status: INTEGER DIVIDE BY ZERO"},
        {0xC0000095, "Status: INTEGER OVERFLOW"},
        {0xC00000FD, "Status: STACK OVERFLOW"},
        {0xC00002C0, "Status: ILLEGAL VLM REFERENCE"},
        {0xC0000001, "UNKNOWN EXCEPTION STATUS"},
        {0xFFFFFFFF, "UNKNOWN EXCEPTION STATUS"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(StatusText(c.code), c.text) << std::hex << c.code;
    }
}

TEST(ExceptionText, StandardExceptionsByKind)
{
    EXPECT_STREQ(ExceptionText(std::bad_alloc()), "Out-of-memory exception");
    EXPECT_STREQ(ExceptionText(std::bad_array_new_length()), "Out-of-memory exception");
    EXPECT_STREQ(ExceptionText(std::ios_base::failure("x")), "File-specific exception");
    EXPECT_STREQ(ExceptionText(std::filesystem::filesystem_error("x", std::error_code())),
                 "File-specific exception");
    EXPECT_STREQ(ExceptionText(std::runtime_error("x")), "Unknown");
    EXPECT_STREQ(ExceptionKindText(BG_ExceptionKind::Resource),
                 "Windows resource not found or not createable");
}

}  // namespace
