#include "songfile/TextStaffObjectFile.h"

#include <cstring>

#include "base/Error.h"
#include "base/Format.h"

namespace {

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

// The first characters of a text, for messages about it.
std::string Excerpt(const std::string& text, std::size_t from, std::size_t length = 40)
{
    std::string part;
    for (std::size_t i = from; i < text.size() && text[i] != '\n' && text[i] != '\r' && part.size() < length; ++i)
        part += text[i];
    return part;
}

}  // namespace

void BG_TextStaffObjectFile::OpenForReading(const std::string& name)
{
    ResetLexemes();
    if (!OpenReading(name, kMostFileBytes, "text song")) {
        throw BG_Error(BG_Format("Error to open music file %s", name.c_str()));
    }
    SkipByteOrderMark();
}

void BG_TextStaffObjectFile::OpenForReadingText(const std::string& name, std::string text)
{
    ResetLexemes();
    OpenReadingBytes(name, std::move(text));
    SkipByteOrderMark();
}

void BG_TextStaffObjectFile::SkipByteOrderMark()
{
    // Editors on other systems may start a UTF-8 file with a byte-order mark.
    if (mReadData.compare(0, 3, "\xEF\xBB\xBF") == 0) mReadPosition = 3;
}

void BG_TextStaffObjectFile::ResetLexemes()
{
    mLexemeBuffer.clear();
    mLexeme.clear();
    mPreviousLexeme.clear();
}

int BG_TextStaffObjectFile::PeekChar() const
{
    if (!IsOpenForReading() || mReadPosition >= mReadData.size()) return -1;
    return static_cast<unsigned char>(mReadData[mReadPosition]);
}

void BG_TextStaffObjectFile::SkipChar()
{
    if (mReadPosition < mReadData.size()) ++mReadPosition;
}

void BG_TextStaffObjectFile::SkipBlanks()
{
    while (mReadPosition < mReadData.size()) {
        char c = mReadData[mReadPosition];
        if (IsBlank(c)) {
            ++mReadPosition;
        } else if (c == '#') {
            while (mReadPosition < mReadData.size() && mReadData[mReadPosition] != '\n') ++mReadPosition;
        } else {
            break;
        }
    }
}

u32 BG_TextStaffObjectFile::LineNumber() const
{
    return LineNumberAt(mReadPosition);
}

u32 BG_TextStaffObjectFile::LineNumberAt(std::size_t position) const
{
    std::size_t end = std::min(position, mReadData.size());
    u32 line = 1;
    for (std::size_t i = 0; i < end; ++i)
        if (mReadData[i] == '\n') ++line;
    return line;
}

u32 BG_TextStaffObjectFile::ReadLexeme(std::string& buffer)
{
    if (!IsOpenForReading()) throw BG_Error("Error to read a lexeme in file");
    SkipBlanks();
    if (!IsLetter(PeekChar())) {
        buffer.clear();
        return 0;
    }
    std::size_t start = mReadPosition;
    std::size_t end = start;
    while (end < mReadData.size() && !IsBlank(mReadData[end])) ++end;
    if (end - start > kMaxLexemeLength) {
        buffer.clear();
        throw BG_Error(BG_Format("Lexeme is longer than 127 characters: %s...", Excerpt(mReadData, start, 20).c_str()));
    }
    buffer.assign(mReadData, start, end - start);
    mReadPosition = end;
    return 1;
}

u32 BG_TextStaffObjectFile::PeekLexeme(const char* word)
{
    std::size_t position = mReadPosition;
    u32 read = ReadLexeme(mLexemeBuffer);
    mReadPosition = position;
    return read && mLexemeBuffer == word;
}

u32 BG_TextStaffObjectFile::NextLexeme()
{
    mPreviousLexeme = mLexeme;
    if (!ReadLexeme(mLexemeBuffer)) return 0;
    mLexeme = mLexemeBuffer;
    return 1;
}

void BG_TextStaffObjectFile::ExpectLexeme(const char* word)
{
    mPreviousLexeme = mLexeme;
    u32 read = ReadLexeme(mLexemeBuffer);
    if (read && mLexemeBuffer == word) {
        mLexeme = word;
        return;
    }
    if (read) {
        if (mLexeme.empty())
            throw BG_Error(BG_Format("First lexeme must be lexeme %s, not %s", word, mLexemeBuffer.c_str()));
        throw BG_Error(BG_Format("After lexeme %s must be lexeme %s, not %s", mLexeme.c_str(), word, mLexemeBuffer.c_str()));
    }
    if (mLexeme.empty()) throw BG_Error(BG_Format("First lexeme must be %s", word));
    throw BG_Error(BG_Format("After sintence with lexeme %s must be lexeme %s", mLexeme.c_str(), word));
}

u32 BG_TextStaffObjectFile::ExpectOneOf(const char* word1, const char* word2)
{
    mPreviousLexeme = mLexeme;
    std::string previous = mPreviousLexeme;
    if (!NextLexeme())
        throw BG_Error(BG_Format("After %s must be %s or %s lexeme", previous.c_str(), word1, word2));
    if (mLexeme == word1) return 1;
    if (mLexeme == word2) return 0;
    throw BG_Error(BG_Format("After %s must be %s or %s lexeme, not %s", previous.c_str(), word1, word2, mLexeme.c_str()));
}

bool BG_TextStaffObjectFile::ReadNumber(bool& negative, u64& magnitude)
{
    if (!IsOpenForReading()) return false;
    SkipBlanks();
    negative = false;
    int c = PeekChar();
    if (c == '+' || c == '-') {
        negative = c == '-';
        SkipChar();
    }
    if (!IsDigit(PeekChar())) return false;
    magnitude = 0;
    bool overflow = false;
    while (IsDigit(PeekChar())) {
        u64 digit = static_cast<u64>(PeekChar() - '0');
        if (magnitude > (UINT64_MAX - digit) / 10) overflow = true;
        else magnitude = magnitude * 10 + digit;
        SkipChar();
    }
    return !overflow;
}

u64 BG_TextStaffObjectFile::ReadSignedMagnitude(const char* text, bool& negative)
{
    u64 magnitude;
    if (!ReadNumber(negative, magnitude) || magnitude > u64(INT64_MAX) + (negative ? 1 : 0)) throw BG_Error(text);
    return magnitude;
}

i64 BG_TextStaffObjectFile::ReadSigned(const char* text)
{
    bool negative;
    u64 magnitude = ReadSignedMagnitude(text, negative);
    if (!negative) return static_cast<i64>(magnitude);
    return magnitude == u64(INT64_MAX) + 1 ? INT64_MIN : -static_cast<i64>(magnitude);
}

u32 BG_TextStaffObjectFile::ReadUnsignedNumber(const char* text)
{
    bool negative;
    u64 magnitude;
    if (!ReadNumber(negative, magnitude) || negative || magnitude > 0xFFFFFFFFu) throw BG_Error(text);
    return static_cast<u32>(magnitude);
}

std::string BG_TextStaffObjectFile::ExcerptHere() const
{
    return Excerpt(mReadData, mReadPosition);
}

std::string BG_TextStaffObjectFile::ReadRestOfLine()
{
    std::size_t start = mReadPosition;
    std::size_t end = start;
    while (end < mReadData.size() && mReadData[end] != '\n') ++end;
    mReadPosition = end;
    while (start < end && IsBlank(mReadData[start])) ++start;
    while (end > start && IsBlank(mReadData[end - 1])) --end;
    return mReadData.substr(start, end - start);
}

void BG_TextStaffObjectFile::ExpectLineEnd()
{
    while (mReadPosition < mReadData.size()) {
        char c = mReadData[mReadPosition];
        if (c == '\n' || c == '#') return;
        if (!IsBlank(c))
            throw BG_Error(BG_Format("Unexpected text after the record: %s", ExcerptHere().c_str()));
        ++mReadPosition;
    }
}

namespace {

const char* const kHeaderWords[] = {
    "TITLE", "AUTHOR", "BEATS_PER_MEASURE", "BEAT", "TEMPO", "KEY", "CLOSE_STAFFS", "COMPACT_STEMS", "SHOWN_MEASURES",
};

}  // namespace

bool BG_TextStaffObjectFile::IsHeaderWord(const std::string& word)
{
    for (const char* header : kHeaderWords)
        if (word == header) return true;
    return false;
}

BG_SongHeader BG_TextStaffObjectFile::ReadSongHeader()
{
    BG_SongHeader header;
    u32 given = 0;  // one bit per header word
    for (;;) {
        SkipBlanks();
        std::size_t lineStart = mReadPosition;
        std::string word;
        if (!ReadLexeme(word)) break;
        std::size_t index = 0;
        while (index < std::size(kHeaderWords) && word != kHeaderWords[index]) ++index;
        if (index == std::size(kHeaderWords)) {
            mReadPosition = lineStart;  // the first record
            break;
        }
        try {
            if (given & (1u << index)) throw BG_Error(BG_Format("Header field %s is given twice", word.c_str()));
            given |= 1u << index;
            mPreviousLexeme = mLexeme;
            mLexeme = word;
            switch (index) {
            case 0:
                header.mTitle = ReadRestOfLine();
                if (header.mTitle.size() > 255) throw BG_Error("Title is longer than 255 characters");
                break;
            case 1:
                header.mAuthor = ReadRestOfLine();
                if (header.mAuthor.size() > 255) throw BG_Error("Author is longer than 255 characters");
                break;
            case 2:
                header.mTaktBitNumber = ReadUnsignedNumber("Error to read beats per measure");
                if (header.mTaktBitNumber == 0) throw BG_Error("Read zero takt bits number");
                if (header.mTaktBitNumber > 255)
                    throw BG_Error(BG_Format("Beats per measure %u is more than 255", header.mTaktBitNumber));
                break;
            case 3:
                header.mBitDuration = ReadUnsignedNumber("Error to read beat duration");
                if (header.mBitDuration == 0) throw BG_Error("Read zero bit duration");
                if (header.mBitDuration > 255)
                    throw BG_Error(BG_Format("Beat duration %u is more than 255", header.mBitDuration));
                break;
            case 4:
                header.mBitsPerMinute = ReadUnsignedNumber("Error to read beats per minute");
                if (header.mBitsPerMinute == 0) throw BG_Error("Read zero beats per minute");
                break;
            case 5:
                header.mKeyAlterations = ReadUnsignedNumber("Error to read key alterations");
                if (header.mKeyAlterations > 7) throw BG_Error("More than 7 key alterations");
                if (header.mKeyAlterations > 0 || IsNextLexeme("SHARPS") || IsNextLexeme("FLATS"))
                    header.mFlats = ExpectOneOf("FLATS", "SHARPS");
                break;
            case 6:
                header.mCloseStaffs = 1;
                break;
            case 7:
                header.mCompactStems = 1;
                break;
            case 8:
                header.mShowTactNumber = ReadUnsignedNumber("Error to read shown measures");
                if (header.mShowTactNumber == 0) throw BG_Error("Read zero show tact number");
                if (header.mShowTactNumber / 2 > 255)
                    throw BG_Error(BG_Format("Shown measures %u is more than 511", header.mShowTactNumber));
                break;
            }
            ExpectLineEnd();
        } catch (const BG_Error& error) {
            throw BG_Error(BG_Format("Error read header at line %u:\n %s", LineNumberAt(lineStart), error.c_str()));
        }
    }
    return header;
}

void BG_TextStaffObjectFile::ReadDescription(const std::string& fileName, std::string& title, std::string& author)
{
    try {
        OpenForReading(fileName);
        BG_SongHeader header = ReadSongHeader();
        Close();
        title = header.mTitle;
        author = header.mAuthor;
    } catch (const BG_Error& error) {
        Close();
        throw BG_Error(BG_Format("Error read song description from file\n %s:\n %s", fileName.c_str(), error.c_str()));
    }
}
