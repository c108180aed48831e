// The song browser drawn offscreen: rows, highlight, colours, scroll marks
// and the scale of tall windows, read back in pixels.
#include <gtest/gtest.h>

#include "common/BmpWriter.h"
#include "common/LibraryFolder.h"
#include "play/SongLibraryImage.h"
#include "render/GLTest.h"
#include "render/OutlineFont.h"
#include "common/TempFolder.h"
#include "songfile/ErrorOf.h"

namespace {

const BG_Pixel kYellow{255, 255, 128, 255};
const BG_Pixel kMagenta{255, 0, 255, 255};

class SongLibraryImageTest : public BG_GLTest {
protected:
    void SetUp() override
    {
        BG_GLTest::SetUp();
        if (gOutlineFont.mListBase == 0) gOutlineFont.Build("Courier New");
        // A plain magenta square stands for the limit picture.
        BG_WriteBmp("Data/limit_mask.bmp", BG_TestPicture(8, 8, 0, 0, 0), BG_BmpLayout::Bits24);
        BG_WriteBmp("Data/limit_image.bmp", BG_TestPicture(8, 8, 255, 0, 255), BG_BmpLayout::Bits24);
        mImage.LoadPictures();
    }
    // The image over the whole view (1 by 0.75) unless told otherwise.
    void Layout(float height = 0.75f)
    {
        mImage.SetSize(1.0f, height);
        mImage.SetPosition(-0.5f, 0.5f * height);
    }
    void Scan(int books, int songs)
    {
        for (int b = 0; b < books; ++b) {
            char book[16];
            std::snprintf(book, sizeof book, "Book %02d", b);
            mDisk.Book(book);
            for (int s = 0; s < songs; ++s) {
                char file[16];
                std::snprintf(file, sizeof file, "%02d.kvs", s);
                mDisk.Song(book, file, "Song " + std::string(file, 2), "Author");
            }
        }
        mImage.LoadBooks("kvs", 0);
        Layout();
    }
    void DrawAndRead()
    {
        mImage.Draw();
        Read();
    }
    // View y of the middle of book row k and song row k (the top edge at 0.375).
    float BookRowY(int k) const { return 0.375f + mImage.mFirstBookY - float(k) * mImage.mBookRow; }
    float SongRowY(int k) const { return 0.375f + mImage.mFirstSongY - float(k) * mImage.mSongRow; }
    // Whether any pixel of the row at view height y has that colour.
    bool RowHas(float y, BG_Pixel colour) const
    {
        for (int column = 0; column < kWidth; ++column)
            if (At(column, PixelY(y)) == colour) return true;
        return false;
    }
    bool RowHasText(float y, u8 r, u8 g, u8 b) const
    {
        for (int column = 0; column < kWidth; ++column) {
            const BG_Pixel p = At(column, PixelY(y));
            if (p.r == r && p.g == g && p.b == b) return true;
        }
        return false;
    }

    WorkingFolder mData;
    BG_LibraryFolder mDisk;
    BG_SongLibraryImage mImage{mDisk.Library()};
};

TEST_F(SongLibraryImageTest, TallWindowsAreDrawnAtThreeQuarters)
{
    for (const auto& [height, scale] : {std::pair{0.5625f, 1.0f}, std::pair{0.75f, 1.0f}, std::pair{1.0f, 0.75f},
                                        std::pair{1.5f, 0.5f}}) {
        mImage.SetSize(1.0f, height);
        EXPECT_FLOAT_EQ(mImage.mScale, scale) << "height " << height;
        EXPECT_FLOAT_EQ(mImage.mBookRow, height / 18.0f);
        EXPECT_FLOAT_EQ(mImage.mSongRow, (height - 2.0f * height / 18.0f) / 23.0f);
    }
    // 800 by 800: the page shrinks around the centre, into the view's height.
    Scan(3, 1);
    Layout(1.0f);
    DrawAndRead();
    const float rowY = 0.75f * (0.5f + mImage.mFirstBookY);
    EXPECT_EQ(AtSpace(-0.36f, rowY), kYellow);
    EXPECT_EQ(AtSpace(-0.39f, rowY), (BG_Pixel{0, 0, 0, 0})) << "nothing beyond the scaled page";
}

TEST_F(SongLibraryImageTest, BookPageHighlightsTheCurrentBookAndMarksMoreBelow)
{
    Scan(20, 1);
    DrawAndRead();
    EXPECT_EQ(AtSpace(-0.49f, BookRowY(0)), kYellow) << "the current row across the full width";
    EXPECT_EQ(AtSpace(0.49f, BookRowY(0)), kYellow);
    EXPECT_TRUE(RowHasText(BookRowY(0), 255, 0, 0)) << "the current book in red";
    EXPECT_TRUE(RowHasText(BookRowY(1), 0, 0, 255)) << "the others in blue";
    EXPECT_FALSE(RowHas(BookRowY(1), kYellow));
    EXPECT_FALSE(RowHas(0.375f + mImage.mHeaderY, kMagenta)) << "nothing above the first book";
    EXPECT_TRUE(RowHas(0.375f + mImage.mLowerBookMarksY, kMagenta)) << "more books below";
    EXPECT_TRUE(RowHasText(0.375f - 0.75f + 0.3f * mImage.mBookRow, 0, 204, 0)) << "the green help line";

    mImage.LastBook();
    DrawAndRead();
    EXPECT_EQ(mImage.mFirstBook, 5);
    EXPECT_EQ(AtSpace(0.49f, BookRowY(14)), kYellow) << "the last book in the lowest row";
    EXPECT_TRUE(RowHas(0.375f + mImage.mHeaderY, kMagenta)) << "more books above";
    EXPECT_FALSE(RowHas(0.375f + mImage.mLowerBookMarksY, kMagenta));
}

TEST_F(SongLibraryImageTest, WithoutBooksOnlyTheBackgroundAndTheHelpLine)
{
    Layout();
    mImage.SetColor(0.5f, 0.5f, 0.5f);
    mImage.SetMode(1);
    EXPECT_EQ(mImage.mMode, 0u) << "no song page without a book";
    DrawAndRead();
    EXPECT_NEAR(AtSpace(0.0f, 0.0f).r, 128, 1);
    EXPECT_NEAR(AtSpace(0.49f, 0.37f).g, 128, 1);
    EXPECT_TRUE(RowHasText(0.375f - 0.75f + 0.3f * mImage.mBookRow, 0, 204, 0));

    mImage.mMode = 1;
    EXPECT_EQ(ErrorOf([&] { mImage.Draw(); }), "No current book");
    EXPECT_EQ(ModelViewDepth(), 1) << "the failed drawing left the matrices as they were";
    EXPECT_EQ(mImage.mTranslated, 0);
}

TEST_F(SongLibraryImageTest, SongPageScrollsWithMarksAndTheBackEntry)
{
    Scan(1, 25);
    mImage.mCurrentSong = -1;
    mImage.SetMode(1);
    EXPECT_EQ(mImage.mCurrentSong, 0) << "the song page starts on the first song";
    DrawAndRead();
    EXPECT_EQ(AtSpace(0.49f, SongRowY(0)), kYellow);
    EXPECT_TRUE(RowHasText(SongRowY(0), 255, 0, 0));
    EXPECT_TRUE(RowHasText(SongRowY(1), 0, 0, 0)) << "other songs in black";
    EXPECT_TRUE(RowHasText(0.375f + mImage.mBackLineY, 0, 204, 0)) << "the back line, green while not current";
    EXPECT_TRUE(RowHasText(0.375f + mImage.mHeaderY, 0, 0, 255)) << "the book's name in blue";
    EXPECT_TRUE(RowHas(0.375f + mImage.mLowerSongMarksY, kMagenta)) << "more songs below";

    mImage.mCurrentSong = 24;
    DrawAndRead();
    EXPECT_EQ(mImage.mFirstSong, 5);
    EXPECT_EQ(AtSpace(0.49f, SongRowY(19)), kYellow);
    EXPECT_TRUE(RowHas(0.375f + mImage.mBackLineY, kMagenta)) << "marks take the back line's place";
    EXPECT_FALSE(RowHasText(0.375f + mImage.mBackLineY, 0, 204, 0));
    EXPECT_FALSE(RowHas(0.375f + mImage.mLowerSongMarksY, kMagenta));

    mImage.NextSong();
    DrawAndRead();
    EXPECT_EQ(mImage.mFirstSong, 0) << "the back entry scrolls to the top";
    EXPECT_EQ(AtSpace(0.49f, 0.375f + mImage.mBackLineY), kYellow);
    EXPECT_TRUE(RowHasText(0.375f + mImage.mBackLineY, 0, 0, 255)) << "the current back line in blue";
}

TEST_F(SongLibraryImageTest, AnEmptyBookShowsTheBackEntrySelected)
{
    mDisk.Book("Empty");
    mImage.LoadBooks("kvs", 0);
    Layout();
    mImage.SetMode(1);
    DrawAndRead();
    EXPECT_EQ(mImage.mCurrentSong, -1);
    EXPECT_EQ(AtSpace(-0.49f, 0.375f + mImage.mBackLineY), kYellow);
    EXPECT_TRUE(RowHasText(0.375f + mImage.mBackLineY, 0, 0, 255));
    EXPECT_FALSE(RowHas(SongRowY(0), kYellow));
}

TEST_F(SongLibraryImageTest, LongCaptionsStayInsideTheWindow)
{
    mDisk.Song("B", "long.kvs", std::string(150, 'W'), "Somebody with a long name");
    mImage.LoadBooks("kvs", 0);
    Layout();
    mImage.SetMode(1);
    DrawAndRead();
    const int row = PixelY(SongRowY(0));
    int reddest = -1;
    for (int column = 0; column < kWidth; ++column)
        if (At(column, row).r == 255 && At(column, row).g == 0) reddest = column;
    EXPECT_GT(reddest, kWidth / 2) << "the caption runs to the right";
    EXPECT_LT(reddest, kWidth - 1) << "and ends before the edge";
}

}  // namespace
