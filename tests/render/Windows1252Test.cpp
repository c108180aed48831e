// Texts for the outline font: UTF-8 names mapped to Windows-1252 codes, other
// texts kept as the Windows-1252 bytes they are; and the font drawing both.
#include <gtest/gtest.h>

#include "render/GLTest.h"
#include "render/OutlineFont.h"
#include "render/StringImage.h"
#include "render/Windows1252.h"

namespace {

struct Case {
    const char* what;
    std::string text;
    std::string shown;
};

TEST(Windows1252, MapsUtf8AndKeepsEverythingElse)
{
    const Case cases[] = {
        {"plain ASCII", "Book 1 - Songs", "Book 1 - Songs"},
        {"empty", "", ""},
        {"Latin-1 letters", "F\xC3\xBCr Elise", "F\xFCr Elise"},
        {"Latin-1 letters", "Fr\xC3\xA8re Jacques", "Fr\xE8re Jacques"},
        {"Cyrillic has no code", "\xD0\x9E\xD0\xB4\xD0\xB0 \xD0\xBA \xD1\x80\xD0\xB0\xD0\xB4\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8",
         "??? ? ???????"},
        {"the codes 0x80 to 0x9F", "\xE2\x82\xAC \xC5\x92 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\xA6 \xC5\xBD",
         "\x80 \x8C \x93q\x94 \x85 \x8E"},
        {"C1 controls have no glyph", "a\xC2\x81" "b", "a?b"},
        {"four-byte characters", "\xF0\x9F\x8E\xB9 Piano", "? Piano"},
        {"no-break space and y with diaeresis", "\xC2\xA0\xC3\xBF", "\xA0\xFF"},
        {"Windows-1252 bytes stay", "F\xFCr Elise", "F\xFCr Elise"},
        {"Windows-1252 quotes stay", "\x93Hi\x94", "\x93Hi\x94"},
        {"one bad byte makes it Windows-1252", "\xC3\xBC and \xFC", "\xC3\xBC and \xFC"},
        {"overlong form is not UTF-8", "\xC0\xAF", "\xC0\xAF"},
        {"cut sequence is not UTF-8", "ab\xE2\x82", "ab\xE2\x82"},
        {"surrogate is not UTF-8", "\xED\xA0\x80", "\xED\xA0\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BG_ToWindows1252(c.text), c.shown) << c.what;
    }
}

class Windows1252DrawTest : public BG_GLTest {
protected:
    void SetUp() override
    {
        BG_GLTest::SetUp();
        if (gOutlineFont.mListBase == 0) gOutlineFont.Build("Courier New");
    }
    std::vector<u8> Drawn(const char* text)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        BG_StringImage image;
        image = text;
        image.SetCharSize(0.05f);
        image.Draw();
        Read();
        return mPixels;
    }
};

TEST_F(Windows1252DrawTest, Utf8NameDrawsLikeItsWindows1252Form)
{
    const std::vector<u8> mapped = Drawn("F\xC3\xBCr Elise");
    EXPECT_EQ(mapped, Drawn("F\xFCr Elise")) << "same glyphs, same place";
    EXPECT_NE(mapped, Drawn("F\xC3\xBCr Elise!")) << "the comparison sees a difference";
    BG_StringImage image;
    image.SetCharSize(0.05f);
    EXPECT_FLOAT_EQ(image.TextWidth("F\xC3\xBCr Elise"), image.TextWidth("F\xFCr Elise"))
        << "centring measures the mapped text";
}

}  // namespace
