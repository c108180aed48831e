#include "midi/MIDIFile.h"

#include "base/Error.h"
#include "midi/MIDIEventList.h"
#include "midi/MIDIFileReader.h"
#include "base/Format.h"

void BG_MIDIFile::OpenForWriting(const std::string& name)
{
    Close();
    if (!OpenWriting(name)) throw BG_Error(BG_Format("Error to open MIDI file %s for writing ", name.c_str()));
}

void BG_MIDIFile::OpenForReading(const std::string& name)
{
    Close();
    if (!OpenReading(name, BG_MIDIFileReader::kMaxFileSize, "MIDI file")) {
        throw BG_Error(BG_Format("Error to open MIDI file %s", name.c_str()));
    }
}

void BG_MIDIFile::OpenForReadingBytes(const std::string& name, std::string bytes)
{
    Close();
    OpenReadingBytes(name, std::move(bytes));
}

void BG_MIDIFile::Close()
{
    BG_File::Close();
    mDivision = 496;
    mChunkSizePosition = mChunkStart = mChunkEnd = 0;
}

void BG_MIDIFile::WriteHeader()
{
    if (!SeekWrite(0)) throw BG_Error("BG_MIDIFile::WriteChar: Stream is not open");
    WriteString("MThd", 4);
    WriteU32(6);
    WriteU16(0);
    WriteU16(1);
    WriteU16(mDivision);
    WriteString("MTrk", 4);
    mChunkSizePosition = static_cast<u32>(WritePosition());
    WriteU32(0);
    mChunkStart = static_cast<u32>(WritePosition());
}

void BG_MIDIFile::FinishChunk()
{
    mChunkEnd = static_cast<u32>(WritePosition());
    if (mChunkEnd < mChunkStart) throw BG_Error("Final position of chunk is less then initial one");
    if (!SeekWrite(mChunkSizePosition)) throw BG_Error("Error to find chunk size position");
    WriteU32(mChunkEnd - mChunkStart);
    SeekWrite(mChunkEnd);
}

void BG_MIDIFile::WriteChar(u8 value)
{
    if (!IsOpenForWriting()) throw BG_Error("BG_MIDIFile::WriteChar: Stream is not open");
    if (!Put(&value, 1)) throw BG_Error("BG_MIDIFile::WriteChar: Error to write MIDI char");
}

u8 BG_MIDIFile::ReadChar()
{
    if (!IsOpenForReading()) throw BG_Error("BG_MIDIFile::ReadChar: Stream is not open");
    u8 value;
    if (!Get(&value, 1)) throw BG_Error("BG_MIDIFile::ReadChar: Error to read MIDI char");
    return value;
}

void BG_MIDIFile::WriteString(const void* bytes, u32 length)
{
    if (!IsOpenForWriting()) throw BG_Error("BG_MIDIFile::WriteString: Stream is not open");
    if (!Put(bytes, length)) throw BG_Error("BG_MIDIFile::WriteString: Error to write a string");
}

void BG_MIDIFile::ReadString(void* bytes, u32 length)
{
    if (!IsOpenForReading()) throw BG_Error("BG_MIDIFile::ReadString: Stream is not open");
    if (!Get(bytes, length)) throw BG_Error("BG_MIDIFile::ReadString: Error to read a string");
}

void BG_MIDIFile::WriteU16(u32 value)
{
    u8 bytes[2] = {u8(value >> 8), u8(value)};
    WriteString(bytes, 2);
}

void BG_MIDIFile::WriteU32(u32 value)
{
    u8 bytes[4] = {u8(value >> 24), u8(value >> 16), u8(value >> 8), u8(value)};
    WriteString(bytes, 4);
}

void BG_MIDIFile::WriteVarLen(u32 value)
{
    // Four groups of seven bits are all a reader takes.
    if (value > kMaxVarLen)
        throw BG_Error(BG_Format("BG_MIDIFile::WriteVarLen: value %lu exceeds the variable-length limit 0x0FFFFFFF",
                                 static_cast<unsigned long>(value)));
    u8 bytes[4];
    bytes[3] = value & 0x7F;
    int count = 1;
    while ((value >>= 7) != 0) {
        bytes[3 - count] = static_cast<u8>((value & 0x7F) | 0x80);
        ++count;
    }
    WriteString(bytes + 4 - count, static_cast<u32>(count));
}

u32 BG_MIDIFile::ReadVarLen()
{
    u32 value = 0;
    for (int i = 0; i < 4; ++i) {
        u8 byte = ReadChar();
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) return value;
    }
    throw BG_Error("BG_MIDIFile::ReadVarLen: variable-length quantity longer than 4 bytes");
}

void BG_MIDIFile::WriteEvents(const std::string& fileName, const BG_MIDIEventList& events)
{
    try {
        OpenForWriting(fileName);
        mDivision = events.mDivision;
        WriteHeader();
        events.Write(*this);
        FinishChunk();
        Save();
    } catch (...) {
        Close();
        throw;
    }
}
