// The text records of the staff objects of the song notation.
#include "base/Error.h"
#include "score/KeySwitchObject.h"
#include "score/MusicNoteAccord.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/ScoreText.h"
#include "score/TriolObject.h"

namespace {

// A value that a binary song stores in one byte: more is refused rather
// than cut when the song is written.
u32 ReadByteValue(BG_TextRecordFile& file, const char* text, const char* what)
{
    u32 value = file.ReadUnsignedNumber(text);
    if (value > 255) throw BG_Error(ScoreText("%s %u is more than 255", what, value));
    return value;
}

}  // namespace

void BG_MusicNote::TextRead(BG_TextRecordFile& file)
{
    bool negative;
    u64 magnitude = file.ReadSignedMagnitude("Error to read a note pitch", negative);
    if (magnitude > 127) throw BG_Error("BG_Note::SetNote:/nNote is more than 127");
    SetNote(static_cast<u32>(magnitude), negative ? 1 : 0);
    mTie = mTieUp = mTieEnd = 0;
    switch (file.PeekChar()) {
    case ')': mTie = 1; break;
    case '(': mTie = 1; mTieUp = 1; break;
    case '}': mTie = 1; mTieEnd = 1; break;
    case '{': mTie = 1; mTieUp = 1; mTieEnd = 1; break;
    case ']': mTieEnd = 1; break;
    case '[': mTieUp = 1; mTieEnd = 1; break;
    default: break;
    }
    if (mTie || mTieEnd) file.SkipChar();
    mAlwaysAccidental = file.PeekChar() == 'A';
    if (mAlwaysAccidental) file.SkipChar();
    mToggleShift = file.PeekChar() == 'S';
    if (mToggleShift) file.SkipChar();
    mWideAccidental = file.PeekChar() == 'W';
    if (mWideAccidental) file.SkipChar();
}

void BG_MusicNoteAccord::TextRead(BG_TextRecordFile& file)
{
    Clear();
    do {
        BG_MusicNote note;
        note.TextRead(file);
        AddNoteCopy(note);
    } while (file.PeekChar() == '+' || file.PeekChar() == '-');
    i64 hand = file.ReadSigned("Error to read left up of accord");
    SetLeft(hand == 1 || hand == 3);
    SetUp(hand == 0 || hand == 3);
    ArrangeSeconds();
    SetDuration(file.ReadUnsignedNumber("Error to read duration of accord"));
    SetLocation(file.ReadUnsignedNumber("Error to read location of accord"));
    if (file.IsNextLexeme("LINK_TYPE")) {
        file.NextLexeme();
        u32 initial = ReadByteValue(file, "Error to read initial_link_type of accord", "Accord link type");
        u32 final = ReadByteValue(file, "Error to read final_link_type of accord", "Accord link type");
        SetLinkTypes(initial, final);
    } else {
        SetLinkTypes(mDuration, mDuration);
    }
    if (file.IsNextLexeme("CHANGE_LINK_LENGTH")) {
        file.NextLexeme();
        SetChangeLinkLength(1);
    }
}

void BG_PauseObject::TextRead(BG_TextRecordFile& file)
{
    SetLeft(file.ExpectOneOf("LEFT", "RIGHT"));
    u32 line = 255;
    if (file.IsNextLexeme("LINE")) {
        file.NextLexeme();
        line = file.ReadUnsignedNumber("Error to read pause line");
        if (line > 128) throw BG_Error("Pause line is more than 128");
    }
    SetLine(static_cast<u8>(line));
    SetDuration(file.ReadUnsignedNumber("Error to read pause duration"));
    SetLocation(file.ReadUnsignedNumber("Error to read pause location"));
}

void BG_KeySwitchObject::TextRead(BG_TextRecordFile& file)
{
    SetLeft(file.ExpectOneOf("LEFT", "RIGHT"));
    SetLocation(file.ReadUnsignedNumber("Error to read key switch location"));
}

void BG_OctaveObject::TextRead(BG_TextRecordFile& file)
{
    SetLeft(file.ExpectOneOf("LEFT", "RIGHT"));
    if (mInOctave) {
        u32 up = file.ExpectOneOf("UP", "DOWN");
        SetUp(up);
        SetOctaveUp(up);
    }
    SetLocation(file.ReadUnsignedNumber("Error to read octave location"));
}

void BG_TriolObject::TextRead(BG_TextRecordFile& file)
{
    mEnd = 0;
    SetLeft(file.ExpectOneOf("LEFT", "RIGHT"));
    SetUp(file.ExpectOneOf("UP", "DOWN"));
    SetNoteNumber(file.ReadUnsignedNumber("Error to read note number of triol"));
    SetInnerDuration(file.ReadUnsignedNumber("Error to read inner duration of triol"));
    mDrawLine = ReadByteValue(file, "Error to read draw line of triol", "Triol draw line");
    if (file.NextLexeme()) {
        if (file.Lexeme() != "ARC") throw BG_Error("After draw line must be only ARC lexeme");
        mArc = 1;
    } else {
        mArc = 0;
    }
    SetDuration(file.ReadUnsignedNumber("Error to read duration of triol"));
    SetLocation(file.ReadUnsignedNumber("Error to read location of triol"));
    if (file.IsNextLexeme("HIDE")) {
        file.NextLexeme();
        mHide = 1;
    }
}
