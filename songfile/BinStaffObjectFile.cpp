#include "songfile/BinStaffObjectFile.h"

#include "base/Error.h"
#include "base/Format.h"

void BG_BinStaffObjectFile::OpenForReading(const std::string& name)
{
    if (!OpenReading(name, kMostFileBytes, "binary song")) {
        throw BG_Error(BG_Format("Error to open music file %s", name.c_str()));
    }
}

void BG_BinStaffObjectFile::OpenForReadingBytes(const std::string& name, std::string bytes)
{
    OpenReadingBytes(name, std::move(bytes));
}

void BG_BinStaffObjectFile::OpenForWriting(const std::string& name)
{
    if (!OpenWriting(name)) throw BG_Error(BG_Format("Error to open binary music file %s for writing ", name.c_str()));
}

void BG_BinStaffObjectFile::FailRead(const char* text)
{
    throw BG_Error(text);
}

void BG_BinStaffObjectFile::WriteByte(u8 value, const char* text)
{
    if (!Put(&value, 1)) throw BG_Error(text);
}

void BG_BinStaffObjectFile::WriteByteField(u32 value, const char* what, const char* text)
{
    if (value > 255) throw BG_Error(BG_Format("%s %u is more than 255", what, value));
    WriteByte(static_cast<u8>(value), text);
}

u32 BG_BinStaffObjectFile::ReadUnsigned()
{
    u8 bytes[4];
    if (!Get(bytes, 4)) throw BG_Error("Error to read unsigned value");
    return u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
}

void BG_BinStaffObjectFile::WriteUnsigned(u32 value)
{
    u8 bytes[4] = {u8(value), u8(value >> 8), u8(value >> 16), u8(value >> 24)};
    if (!Put(bytes, 4)) throw BG_Error("Error to write location of accord");
}

void BG_BinStaffObjectFile::ReadString(std::string& text)
{
    u8 length;
    if (!Get(&length, 1)) throw BG_Error("Error to read string length");
    std::string bytes(length, '\0');
    if (length > 0 && !Get(bytes.data(), length)) throw BG_Error("Error to read title");
    text = std::move(bytes);
}

void BG_BinStaffObjectFile::WriteString(const std::string& text)
{
    if (text.size() > 255) throw BG_Error("String length is more than 255");
    u8 length = static_cast<u8>(text.size());
    if (!Put(&length, 1)) throw BG_Error("Error to write string length");
    if (length > 0 && !Put(text.data(), length)) throw BG_Error("Error to write string");
}

void BG_BinStaffObjectFile::ReadHeader()
{
    char header[kHeaderLength];
    if (!Get(header, kHeaderLength)) throw BG_Error("Error to read copyright string");
    mVersion = ReadByte("Error to read version");
}

void BG_BinStaffObjectFile::WriteHeader()
{
    if (!Put(kHeaderText, kHeaderLength)) throw BG_Error("Error to write copyright string");
    WriteByteField(mVersion, "File version", "Error to write file version");
}

void BG_BinStaffObjectFile::ReadTitle(std::string& title)
{
    try {
        ReadString(title);
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error to read title:\n%s", error.c_str()));
    }
}

void BG_BinStaffObjectFile::WriteTitle(const std::string& title)
{
    try {
        WriteString(title);
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error to write title:\n%s", error.c_str()));
    }
}

void BG_BinStaffObjectFile::ReadAuthor(std::string& author)
{
    try {
        ReadString(author);
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error to read author:\n%s", error.c_str()));
    }
}

void BG_BinStaffObjectFile::WriteAuthor(const std::string& author)
{
    try {
        WriteString(author);
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error to write author:\n%s", error.c_str()));
    }
}

u32 BG_BinStaffObjectFile::ReadTaktBitNumber()
{
    u8 beats = ReadByte("Error to read measure bit number");
    if (beats == 0) throw BG_Error("Read zero takt bits number");
    return beats;
}

void BG_BinStaffObjectFile::WriteTaktBitNumber(u32 beats)
{
    WriteByteField(beats, "Measure bit number", "Error to wright measure bit number");
}

u32 BG_BinStaffObjectFile::ReadBitDuration()
{
    u8 units = ReadByte("Error to read measure bit duration");
    if (units == 0) throw BG_Error("Read zero bit duration");
    return units;
}

void BG_BinStaffObjectFile::WriteBitDuration(u32 units)
{
    WriteByteField(units, "Measure bit duration", "Error to write measure bit duration");
}

u32 BG_BinStaffObjectFile::ReadShowTactNumber()
{
    u8 half = ReadByte("Error to read show tact number");
    if (half == 0) throw BG_Error("Read zero show tact number");
    return 2u * half;
}

void BG_BinStaffObjectFile::WriteShowTactNumber(u32 measures)
{
    WriteByteField(measures < 2 ? 1 : measures / 2, "Half of show tact number", "Error to write show tact number");
}

u32 BG_BinStaffObjectFile::ReadBitsPerMinute()
{
    try {
        return ReadUnsigned();
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error to read bits per minute:\n%s", error.c_str()));
    }
}

void BG_BinStaffObjectFile::WriteBitsPerMinute(u32 bpm)
{
    try {
        WriteUnsigned(bpm);
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error to write bits per minute:\n%s", error.c_str()));
    }
}

u8 BG_BinStaffObjectFile::ReadKeyFlags()
{
    return ReadByte("Error to read alteration flag");
}

void BG_BinStaffObjectFile::WriteKeyFlags(u32 alterations, u32 flats, u32 closeStaffs, u32 compactStems)
{
    if (alterations > 7) throw BG_Error("More than 7 key alterations");
    u8 flags = static_cast<u8>(alterations);
    if (closeStaffs || compactStems) flags |= 0x08;
    if (compactStems) flags |= 0x10;
    if (flats) flags |= 0x80;
    WriteByte(flags, "Error to write alteration flag");
}
