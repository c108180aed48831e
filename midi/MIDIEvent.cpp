#include "midi/MIDIEvent.h"

#include "midi/MIDIFile.h"

void BG_MIDIMessageData::SetData(u32 length, const void* bytes)
{
    if (bytes) mBytes.assign(static_cast<const char*>(bytes), length);
    else mBytes.assign(length, '\0');
    mLength = length;
}

void BG_MIDIMessageData::Read(BG_MIDIFile& file)
{
    if (mLength > 0) file.ReadString(mBytes.data(), mLength);
}

void BG_MIDIMessageData::Write(BG_MIDIFile& file) const
{
    if (mLength > 0) file.WriteString(mBytes.data(), mLength);
}

void BG_MIDIMessageData::Print(std::ostream& stream) const
{
    stream.write(mBytes.data(), mLength);
}

void BG_MIDIMessageDataNote::Read(BG_MIDIFile& file)
{
    mPitch = file.ReadChar();
    mVelocity = file.ReadChar();
}

void BG_MIDIMessageDataNote::Write(BG_MIDIFile& file) const
{
    file.WriteChar(static_cast<u8>(mPitch));
    file.WriteChar(static_cast<u8>(mVelocity));
}

void BG_MIDIMessageDataNote::Print(std::ostream& stream) const
{
    stream << (mOn ? "NOTE ON " : "NOTE OFF ") << mPitch << ' ' << mVelocity;
}

void BG_MIDIMessageDataMeta::Read(BG_MIDIFile& file)
{
    u32 length = file.ReadVarLen();
    SetData(length, nullptr);
    BG_MIDIMessageData::Read(file);
}

void BG_MIDIMessageDataMeta::Write(BG_MIDIFile& file) const
{
    file.WriteChar(mMetaType);
    file.WriteVarLen(mLength);
    BG_MIDIMessageData::Write(file);
}

void BG_MIDIMessageDataMeta::Print(std::ostream& stream) const
{
    static const char* const kHex = "0123456789ABCDEF";
    stream << "MetaType=0x" << kHex[mMetaType >> 4] << kHex[mMetaType & 15] << " String=";
    BG_MIDIMessageData::Print(stream);
}

void BG_MIDIMessage::Write(BG_MIDIFile& file) const
{
    file.WriteChar(mStatus);
    if (mData) mData->Write(file);
}
