#include "score/StaffObjectFile.h"

#include "base/Error.h"

namespace {

[[noreturn]] void FailNotBinary()
{
    throw BG_Error("Staff object record needs a binary song file");
}

[[noreturn]] void FailNotText()
{
    throw BG_Error("Staff object record needs a text song file");
}

}  // namespace

u8 BG_BinRecordFile::ReadByte(const char*) { FailNotBinary(); }
void BG_BinRecordFile::WriteByte(u8, const char*) { FailNotBinary(); }
void BG_BinRecordFile::WriteByteField(u32, const char*, const char*) { FailNotBinary(); }
u32 BG_BinRecordFile::ReadUnsigned() { FailNotBinary(); }
void BG_BinRecordFile::WriteUnsigned(u32) { FailNotBinary(); }

i64 BG_TextRecordFile::ReadSigned(const char*) { FailNotText(); }
u32 BG_TextRecordFile::ReadUnsignedNumber(const char*) { FailNotText(); }
u64 BG_TextRecordFile::ReadSignedMagnitude(const char*, bool&) { FailNotText(); }
u32 BG_TextRecordFile::IsNextLexeme(const char*) { FailNotText(); }
u32 BG_TextRecordFile::NextLexeme() { FailNotText(); }
const std::string& BG_TextRecordFile::Lexeme() const { FailNotText(); }
u32 BG_TextRecordFile::ExpectOneOf(const char*, const char*) { FailNotText(); }
int BG_TextRecordFile::PeekChar() const { FailNotText(); }
void BG_TextRecordFile::SkipChar() { FailNotText(); }
