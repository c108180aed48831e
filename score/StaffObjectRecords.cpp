// The binary records of the staff objects that songs store.
#include "base/Error.h"
#include "score/KeySwitchObject.h"
#include "score/MusicNoteAccord.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/ScoreText.h"
#include "score/TriolObject.h"

namespace {

// Reads a u32, wrapping the failure in the record's text ("...:%s").
u32 ReadUnsignedAs(BG_BinRecordFile& file, const char* format)
{
    try {
        return file.ReadUnsigned();
    } catch (const BG_Error& error) {
        throw BG_Error(ScoreText(format, error.c_str()));
    }
}

void WriteUnsignedAs(BG_BinRecordFile& file, u32 value, const char* format)
{
    try {
        file.WriteUnsigned(value);
    } catch (const BG_Error& error) {
        throw BG_Error(ScoreText(format, error.c_str()));
    }
}

u32 Bit(u32 flags, int bit)
{
    return (flags >> bit) & 1u;
}

}  // namespace

namespace {

// A note's record: its flag byte and its pitch.
struct NoteRecord {
    u32 pitch;
    u32 flags;
};

NoteRecord ReadNoteRecord(BG_BinRecordFile& file)
{
    const u8 flags = file.ReadByte("Error to read note flag");
    const u8 pitch = file.ReadByte("Error to read note pitch");
    return {pitch, flags};
}

}  // namespace

void BG_MusicNote::BinRead(BG_BinRecordFile& file)
{
    const NoteRecord record = ReadNoteRecord(file);
    const u32 flag = record.flags;
    SetNote(record.pitch, Bit(flag, 0));
    mTie = Bit(flag, 1);
    mTieUp = Bit(flag, 2);
    mTieEnd = Bit(flag, 3);
    mWideAccidental = Bit(flag, 4);
    mToggleShift = Bit(flag, 5);
    mChangeLinkLength = Bit(flag, 6);
    mAlwaysAccidental = Bit(flag, 7);
}

void BG_MusicNote::BinWrite(BG_BinRecordFile& file)
{
    u32 flag = (mFlat ? 1u : 0u) | (mTie ? 2u : 0u) | (mTieUp ? 4u : 0u) | (mTieEnd ? 8u : 0u) |
               (mWideAccidental ? 16u : 0u) | (mToggleShift ? 32u : 0u) | (mChangeLinkLength ? 64u : 0u) |
               (mAlwaysAccidental ? 128u : 0u);
    file.WriteByte(static_cast<u8>(flag), "Error to write note flag");
    file.WriteByteField(mNote, "Note pitch", "Error to write note pitch");
}

void BG_MusicNoteAccord::BinRead(BG_BinRecordFile& file)
{
    Clear();
    u8 count = file.ReadByte("Error to read accord note number");
    // A chord without notes breaks every chord operation later on.
    if (count == 0) throw BG_Error("BG_MusicNoteAccord::BinRead: no notes in accord");
    // Each note record goes straight into the chord, as BG_MusicNote::BinRead
    // would read it, without a note in between.
    for (u32 i = 0; i < count; ++i) {
        const NoteRecord record = ReadNoteRecord(file);
        const u32 flag = record.flags;
        AddNote(record.pitch, Bit(flag, 0), Bit(flag, 1), Bit(flag, 2), Bit(flag, 3), Bit(flag, 5), Bit(flag, 4),
                Bit(flag, 6), Bit(flag, 7));
    }
    u8 flag = file.ReadByte("Error to read accord flag");
    SetLeft(Bit(flag, 0));
    SetUp(Bit(flag, 1));
    bool typesFromDuration = false;
    if (Bit(flag, 2)) {
        SetLink(file.ReadByte("Error to read accord link line"));
        SetFinalLink(Bit(flag, 3));
        if (Bit(flag, 4)) {
            u8 initial = file.ReadByte("Error to read init link type");
            u8 final = file.ReadByte("Error to read final link type");
            SetLinkTypes(initial, final);
        } else {
            typesFromDuration = true;
        }
    } else {
        RemoveLink();
    }
    ArrangeSeconds();
    SetDuration(ReadUnsignedAs(file, "Error to read accord duration:%s"));
    if (typesFromDuration) SetLinkTypes(mDuration, mDuration);
    SetLocation(ReadUnsignedAs(file, "Error to read accord location:%s"));
}

void BG_MusicNoteAccord::BinWrite(BG_BinRecordFile& file)
{
    std::size_t count = mNotes.size();
    if (count == 0) throw BG_Error("BG_MusicNoteAccord::BinWrite: no notes in accord");
    if (count > 255) throw BG_Error("BG_MusicNoteAccord::BinWrite: note number in accord exceed the limit");
    file.WriteByte(static_cast<u8>(count), "Error to write accord tag");
    for (BG_MusicNote* note : mNotes) note->BinWrite(file);
    // Link types belong to a beam: without one the reader drops them, so
    // they are not flagged either, and a song reads back as it was written.
    u32 flag = (mLeft ? 1u : 0u) | (mUp ? 2u : 0u) | (mInitialLink ? 4u : 0u) | (mFinalLink ? 8u : 0u) |
               (mInitialLink && mLinkTypesSet ? 16u : 0u);
    file.WriteByte(static_cast<u8>(flag), "Error to write accord flag");
    if (mInitialLink) {
        file.WriteByteField(mLinkLine, "Accord link line", "Error to write accord link line");
        if (mLinkTypesSet) {
            file.WriteByteField(mInitialLinkType, "Accord link type", "Error to write init link type");
            file.WriteByteField(mFinalLinkType, "Accord link type", "Error to write final link type");
        }
    }
    WriteUnsignedAs(file, mDuration, "Error to write accord duration:%s");
    WriteUnsignedAs(file, mLocation, "Error to write accord location:%s");
}

void BG_PauseObject::BinRead(BG_BinRecordFile& file)
{
    u8 flag = file.ReadByte("Error to read pause flag");
    SetLeft(Bit(flag, 0));
    SetLine(Bit(flag, 1) ? file.ReadByte("Error to read pause changed line") : 255);
    SetDuration(ReadUnsignedAs(file, "Error to read pause duration:%s"));
    SetLocation(ReadUnsignedAs(file, "Error to read pause location:%s"));
}

void BG_PauseObject::BinWrite(BG_BinRecordFile& file)
{
    u32 flag = (mLeft ? 1u : 0u) | (HasLine() ? 2u : 0u);
    file.WriteByte(static_cast<u8>(flag), "Error to write pause flag");
    if (HasLine()) file.WriteByte(static_cast<u8>(mLine), "Error to write pause changed line");
    WriteUnsignedAs(file, mDuration, "Error to write pause duration:\n%s");
    WriteUnsignedAs(file, mLocation, "Error to write pause location:\n%s");
}

void BG_TriolObject::BinRead(BG_BinRecordFile& file)
{
    u8 flag = file.ReadByte("Error to read triol flag");
    SetLeft(Bit(flag, 0));
    SetUp(Bit(flag, 1));
    mEnd = Bit(flag, 2);
    mArc = Bit(flag, 3);
    mHide = Bit(flag, 4);
    SetNoteNumber(ReadUnsignedAs(file, "Error to read triol note number:%s"));
    SetInnerDuration(ReadUnsignedAs(file, "Error to read triol inner duration:%s"));
    mDrawLine = file.ReadByte("Error to read triol draw line");
    SetDuration(ReadUnsignedAs(file, "Error to read duration of triol:%s"));
    SetLocation(ReadUnsignedAs(file, "Error to read triol location:%s"));
}

void BG_TriolObject::BinWrite(BG_BinRecordFile& file)
{
    u32 flag = (mLeft ? 1u : 0u) | (mUp ? 2u : 0u) | (mEnd ? 4u : 0u) | (mArc ? 8u : 0u) | (mHide ? 16u : 0u);
    file.WriteByte(static_cast<u8>(flag), "Error to write triol flag");
    WriteUnsignedAs(file, mNoteNumber, "Error to write triol note number:%s");
    WriteUnsignedAs(file, mInnerDuration, "Error to write triol inner duration:%s");
    file.WriteByteField(mDrawLine, "Triol draw line", "Error to write triol draw line");
    WriteUnsignedAs(file, mDuration, "Error to write duration of triol:%s");
    WriteUnsignedAs(file, mLocation, "Error to write triol location:%s");
}

void BG_KeySwitchObject::BinRead(BG_BinRecordFile& file)
{
    u8 flag = file.ReadByte("Error to read key switch flag");
    SetLeft(Bit(flag, 0));
    SetLocation(ReadUnsignedAs(file, "Error to read key switch location:%s"));
}

void BG_KeySwitchObject::BinWrite(BG_BinRecordFile& file)
{
    file.WriteByte(mLeft ? 1 : 0, "Error to write key switch flag");
    WriteUnsignedAs(file, mLocation, "Error to write key switch location:\n%s");
}

void BG_OctaveObject::BinRead(BG_BinRecordFile& file)
{
    u8 flag = file.ReadByte("Error to read key switch flag");
    SetLeft(Bit(flag, 0));
    SetUp(Bit(flag, 1));
    SetOctaveUp(Bit(flag, 1));
    SetInOctave(Bit(flag, 2));
    SetLocation(ReadUnsignedAs(file, "Error to read key switch location:%s"));
}

void BG_OctaveObject::BinWrite(BG_BinRecordFile& file)
{
    u32 flag = (mLeft ? 1u : 0u) | (mUp ? 2u : 0u) | (mInOctave ? 4u : 0u);
    file.WriteByte(static_cast<u8>(flag), "Error to write octave flag");
    WriteUnsignedAs(file, mLocation, "Error to write key switch location:\n%s");
}
