// The text reader's words, numbers and header lines.
#include <gtest/gtest.h>

#include "songfile/ErrorOf.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

struct Lexer : BG_TextStaffObjectFile {
    explicit Lexer(const std::string& text) { OpenForReadingText("mem", text); }
};

TEST(Lexemes, ExpectLexemeNamesBothWordsOnTheFirstWord)
{
    Lexer lexer("RIGHT 16 0");
    EXPECT_EQ(ErrorOf([&] { lexer.ExpectLexeme("LEFT"); }), "First lexeme must be lexeme LEFT, not RIGHT");
}

TEST(Lexemes, ExpectLexemeTextsAfterAWordAndWithoutAWord)
{
    Lexer first("12");
    EXPECT_EQ(ErrorOf([&] { first.ExpectLexeme("LEFT"); }), "First lexeme must be LEFT");
    Lexer later("REST RIGHT 12");
    later.ExpectLexeme("REST");
    EXPECT_EQ(later.mLexeme, "REST");
    EXPECT_EQ(ErrorOf([&] { later.ExpectLexeme("LEFT"); }), "After lexeme REST must be lexeme LEFT, not RIGHT");
    EXPECT_EQ(ErrorOf([&] { later.ExpectLexeme("LEFT"); }), "After sintence with lexeme REST must be lexeme LEFT");
}

TEST(Lexemes, ExpectOneOfAnswersWhichAndNamesThePreviousWord)
{
    Lexer lexer("REST LEFT RIGHT MIDDLE 12");
    lexer.NextLexeme();
    EXPECT_EQ(lexer.ExpectOneOf("LEFT", "RIGHT"), 1u);
    EXPECT_EQ(lexer.ExpectOneOf("LEFT", "RIGHT"), 0u);
    EXPECT_EQ(ErrorOf([&] { lexer.ExpectOneOf("LEFT", "RIGHT"); }),
              "After RIGHT must be LEFT or RIGHT lexeme, not MIDDLE");
    EXPECT_EQ(ErrorOf([&] { lexer.ExpectOneOf("LEFT", "RIGHT"); }), "After MIDDLE must be LEFT or RIGHT lexeme");
}

TEST(Lexemes, IsNextLexemeDoesNotMoveTheStream)
{
    Lexer lexer("  LINK_TYPE 8 8");
    EXPECT_EQ(lexer.IsNextLexeme("LINK_TYPE"), 1u);
    EXPECT_EQ(lexer.IsNextLexeme("LINK_TYPE"), 1u);
    EXPECT_EQ(lexer.IsNextLexeme("LINK"), 0u);
    EXPECT_EQ(lexer.NextLexeme(), 1u);
    EXPECT_EQ(lexer.mLexeme, "LINK_TYPE");
    EXPECT_EQ(lexer.IsNextLexeme("LINK_TYPE"), 0u);  // a number is next, no word
    EXPECT_EQ(lexer.ReadUnsignedNumber("n"), 8u);
}

TEST(Lexemes, AWordRunsToTheNextBlankAndHoldsAtMost127Characters)
{
    std::string longest(127, 'A');
    Lexer fits(longest + "\tB1(x\r\nC");
    std::string word;
    EXPECT_EQ(fits.ReadLexeme(word), 1u);
    EXPECT_EQ(word, longest);
    EXPECT_EQ(fits.ReadLexeme(word), 1u);
    EXPECT_EQ(word, "B1(x");  // "\r" is a blank
    EXPECT_EQ(fits.ReadLexeme(word), 1u);
    EXPECT_EQ(word, "C");
    EXPECT_EQ(fits.ReadLexeme(word), 0u);
    EXPECT_EQ(word, "");

    Lexer tooLong(std::string(128, 'A'));
    EXPECT_EQ(ErrorOf([&] { tooLong.ReadLexeme(word); }),
              "Lexeme is longer than 127 characters: AAAAAAAAAAAAAAAAAAAA...");
}

TEST(Lexemes, ANonLetterIsNoWordAndIsNotConsumed)
{
    Lexer lexer("  -61(");
    std::string word;
    EXPECT_EQ(lexer.ReadLexeme(word), 0u);
    EXPECT_EQ(lexer.PeekChar(), '-');
}

TEST(Lexemes, CommentsAreBlanks)
{
    Lexer lexer("# a comment\n  LEFT # another\n16");
    EXPECT_EQ(lexer.NextLexeme(), 1u);
    EXPECT_EQ(lexer.mLexeme, "LEFT");
    EXPECT_EQ(lexer.ReadUnsignedNumber("n"), 16u);
}

TEST(Numbers, ReadInSixtyFourBitsAndCheckedForTheirField)
{
    struct Case {
        const char* text;
        bool isSigned;
        i64 value;        // when it reads
        bool fails;
    } cases[] = {
        {"42", false, 42, false},
        {"+42", false, 42, false},
        {"4294967295", false, 4294967295LL, false},
        {"4294967296", false, 0, true},   // above 32 bits
        {"-1", false, 0, true},           // negative for an unsigned field
        {"99999999999999999999", false, 0, true},
        {"x", false, 0, true},
        {"-", false, 0, true},
        {"-9223372036854775808", true, INT64_MIN, false},
        {"9223372036854775807", true, INT64_MAX, false},
        {"9223372036854775808", true, 0, true},
        {"\r\n\t -7", true, -7, false},
    };
    for (const auto& c : cases) {
        Lexer lexer(c.text);
        if (c.fails) {
            EXPECT_EQ(ErrorOf([&] {
                          if (c.isSigned) lexer.ReadSigned("Error to read field");
                          else lexer.ReadUnsignedNumber("Error to read field");
                      }),
                      "Error to read field")
                << c.text;
        } else if (c.isSigned) {
            EXPECT_EQ(lexer.ReadSigned("f"), c.value) << c.text;
        } else {
            EXPECT_EQ(lexer.ReadUnsignedNumber("f"), static_cast<u32>(c.value)) << c.text;
        }
    }
}

TEST(Numbers, TheCharacterAfterANumberStaysInTheStream)
{
    Lexer lexer("60+64");
    EXPECT_EQ(lexer.ReadSigned("p"), 60);
    EXPECT_EQ(lexer.PeekChar(), '+');
    EXPECT_EQ(lexer.ReadSigned("p"), 64);
    EXPECT_EQ(lexer.PeekChar(), -1);
}

TEST(SongHeader, ReadsEveryFieldInAnyOrderWithWindowsLineEnds)
{
    Lexer lexer(
        "\xEF\xBB\xBF# Demo\r\n"
        "TITLE  Au clair de la lune  \r\n"
        "AUTHOR French Folklore # not a comment here\r\n"
        "TEMPO 96\r\n"
        "BEATS_PER_MEASURE 3\r\n"
        "BEAT 8\r\n"
        "KEY 2 FLATS   # two flats\r\n"
        "CLOSE_STAFFS\r\n"
        "COMPACT_STEMS\r\n"
        "SHOWN_MEASURES 4\r\n"
        "CHORD 60 0 16 0\r\n");
    BG_SongHeader header = lexer.ReadSongHeader();
    EXPECT_EQ(header.mTitle, "Au clair de la lune");
    EXPECT_EQ(header.mAuthor, "French Folklore # not a comment here");
    EXPECT_EQ(header.mBitsPerMinute, 96u);
    EXPECT_EQ(header.mTaktBitNumber, 3u);
    EXPECT_EQ(header.mBitDuration, 8u);
    EXPECT_EQ(header.mKeyAlterations, 2u);
    EXPECT_EQ(header.mFlats, 1u);
    EXPECT_EQ(header.mCloseStaffs, 1u);
    EXPECT_EQ(header.mCompactStems, 1u);
    EXPECT_EQ(header.mShowTactNumber, 4u);
    std::string word;
    EXPECT_EQ(lexer.ReadLexeme(word), 1u);
    EXPECT_EQ(word, "CHORD");  // the first record is left to be read
}

TEST(SongHeader, DefaultsWithoutHeaderLines)
{
    Lexer lexer("REST RIGHT 16 0\n");
    BG_SongHeader header = lexer.ReadSongHeader();
    EXPECT_EQ(header.mTitle, "");
    EXPECT_EQ(header.mTaktBitNumber, 4u);
    EXPECT_EQ(header.mBitDuration, 16u);
    EXPECT_EQ(header.mBitsPerMinute, 120u);
    EXPECT_EQ(header.mKeyAlterations, 0u);
    EXPECT_EQ(header.mShowTactNumber, 2u);
}

TEST(SongHeader, BadFieldsFailWithTheirLine)
{
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"TITLE a\nBEATS_PER_MEASURE 256\n", "Error read header at line 2:\n Beats per measure 256 is more than 255"},
        {"BEATS_PER_MEASURE 0\n", "Error read header at line 1:\n Read zero takt bits number"},
        {"BEAT 300\n", "Error read header at line 1:\n Beat duration 300 is more than 255"},
        {"BEAT -4\n", "Error read header at line 1:\n Error to read beat duration"},
        {"TEMPO 0\n", "Error read header at line 1:\n Read zero beats per minute"},
        {"TEMPO 99999999999\n", "Error read header at line 1:\n Error to read beats per minute"},
        {"KEY 8 SHARPS\n", "Error read header at line 1:\n More than 7 key alterations"},
        {"KEY 2\n", "Error read header at line 1:\n After KEY must be FLATS or SHARPS lexeme"},
        {"KEY 2 NATURALS\n", "Error read header at line 1:\n After KEY must be FLATS or SHARPS lexeme, not NATURALS"},
        {"SHOWN_MEASURES 512\n", "Error read header at line 1:\n Shown measures 512 is more than 511"},
        {"SHOWN_MEASURES 0\n", "Error read header at line 1:\n Read zero show tact number"},
        {"TEMPO 90\nTEMPO 100\n", "Error read header at line 2:\n Header field TEMPO is given twice"},
        {"TEMPO 90 100\n", "Error read header at line 1:\n Unexpected text after the record: 100"},
        {"TITLE " + std::string(256, 't') + "\n", "Error read header at line 1:\n Title is longer than 255 characters"},
    };
    for (const Case& c : cases) {
        Lexer lexer(c.text);
        EXPECT_EQ(ErrorOf([&] { lexer.ReadSongHeader(); }), c.error) << c.text;
    }
}

TEST(SongHeader, TitlesOf255CharactersAreAccepted)
{
    Lexer lexer("TITLE " + std::string(255, 't') + "\n");
    EXPECT_EQ(lexer.ReadSongHeader().mTitle.size(), 255u);
}

}  // namespace
