// The files that staff objects read their records from and write them to:
// the few operations a record needs, so that the staff objects know nothing
// of the song files. The song-file readers and writers derive from these:
// the binary song file from BG_BinRecordFile, the text notation from
// BG_TextRecordFile. A file that does not override an operation holds no
// records of that kind and refuses it with BG_Error.
#pragma once

#include <string>

#include "base/Types.h"

class BG_StaffObjectFile {
public:
    // The name of the file being read or written, for error texts.
    virtual const std::string& FileName() const = 0;

protected:
    ~BG_StaffObjectFile() = default;
};

// Records of bytes and little-endian 32-bit values; every failure raises
// BG_Error with the text given (or the file's own).
class BG_BinRecordFile : public BG_StaffObjectFile {
public:
    virtual u8 ReadByte(const char* text);
    virtual void WriteByte(u8 value, const char* text);
    // A byte field whose value is held in 32 bits: more than 255 is refused
    // with "<what> <value> is more than 255" instead of being cut.
    virtual void WriteByteField(u32 value, const char* what, const char* text);
    virtual u32 ReadUnsigned();
    virtual void WriteUnsigned(u32 value);

protected:
    ~BG_BinRecordFile() = default;
};

// Records of words and decimal numbers on one line.
class BG_TextRecordFile : public BG_StaffObjectFile {
public:
    // Numbers after blanks; a failure or a value out of range fails with
    // the field's text.
    virtual i64 ReadSigned(const char* text);
    virtual u32 ReadUnsignedNumber(const char* text);
    // A number whose sign matters even for zero (a note's flat spelling).
    virtual u64 ReadSignedMagnitude(const char* text, bool& negative);

    // Words: whether the next one is word (nothing consumed); the next one
    // read into Lexeme() (0 when none follows); the next one, which must be
    // word1 (answers 1) or word2 (answers 0).
    virtual u32 IsNextLexeme(const char* word);
    virtual u32 NextLexeme();
    virtual const std::string& Lexeme() const;
    virtual u32 ExpectOneOf(const char* word1, const char* word2);

    // Single characters, without skipping blanks; -1 at the end.
    virtual int PeekChar() const;
    virtual void SkipChar();

protected:
    ~BG_TextRecordFile() = default;
};
