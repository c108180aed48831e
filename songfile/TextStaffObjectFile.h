// The text song file ("msc"): the lexical layer (words, numbers, single
// characters) with which every staff object reads its own text record, and
// the file-level grammar of a whole song (header lines, then one record a
// line introduced by a word naming its kind; "#" starts a comment).
#pragma once

#include <string>

#include "score/StaffObjectFile.h"
#include "songfile/File.h"
#include "songfile/SongHeader.h"

class BG_StaffObjectArray;

class BG_TextStaffObjectFile : public BG_TextFile, public BG_TextRecordFile {
public:
    const std::string& FileName() const final { return mFileName; }

    static constexpr std::size_t kMaxLexemeLength = 127;
    // No song the game can play is near this long (255 measures at most,
    // one record a line); a larger file is refused before it is read.
    static constexpr std::size_t kMostFileBytes = 4u << 20;

    // Whole files: the header, then the records, into an empty score.
    void Read(const std::string& fileName, BG_StaffObjectArray& score);
    void ReadDescription(const std::string& fileName, std::string& title, std::string& author);
    // The same on text handed over by the caller (tests, fuzzing).
    void ReadText(const std::string& name, std::string text, BG_StaffObjectArray& score);

    void OpenForReading(const std::string& name);
    void OpenForReadingText(const std::string& name, std::string text);

    // Lexemes. A word starts with a letter and runs up to the next blank.
    u32 ReadLexeme(std::string& buffer);
    u32 PeekLexeme(const char* word);
    u32 IsNextLexeme(const char* word) final { return PeekLexeme(word); }
    u32 NextLexeme() final;
    const std::string& Lexeme() const final { return mLexeme; }
    void ExpectLexeme(const char* word);
    u32 ExpectOneOf(const char* word1, const char* word2) final;

    // Numbers: decimal, after blanks, read in 64 bits; a failure or a value
    // out of range fails with the field's text.
    i64 ReadSigned(const char* text) final;
    u32 ReadUnsignedNumber(const char* text) final;
    // A number whose sign matters even for zero (a note's flat spelling).
    u64 ReadSignedMagnitude(const char* text, bool& negative) final;

    // Single characters, without skipping blanks; -1 at the end.
    int PeekChar() const final;
    void SkipChar() final;
    // Blanks, line breaks ("\r" included) and comments.
    void SkipBlanks();

    // The header lines, up to the first record.
    BG_SongHeader ReadSongHeader();
    static bool IsHeaderWord(const std::string& word);
    // 1-based line of the read position, or of a position, for messages.
    u32 LineNumber() const;
    u32 LineNumberAt(std::size_t position) const;

    std::string mLexemeBuffer;
    std::string mLexeme;
    std::string mPreviousLexeme;

private:
    void ResetLexemes();
    void SkipByteOrderMark();
    bool ReadNumber(bool& negative, u64& magnitude);
    // The rest of the line, blanks trimmed (titles and authors).
    std::string ReadRestOfLine();
    // The text from the read position to the end of its line, shortened.
    std::string ExcerptHere() const;
    // Nothing but blanks and a comment may follow on the record's line.
    void ExpectLineEnd();
    void ReadRecords(BG_StaffObjectArray& score);
};
