// The song library: scanning books and songs, their order, and the cursor.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/LibraryFolder.h"
#include "midi/MIDIBytes.h"
#include "play/SongLibrary.h"
#include "songfile/ErrorOf.h"

namespace {

std::vector<std::string> BookNames(const BG_SongLibrary& library)
{
    std::vector<std::string> names;
    for (const auto& book : library.mBooks) names.push_back(book->mName);
    return names;
}

std::vector<std::string> Captions(const BG_SongBook& book)
{
    std::vector<std::string> captions;
    for (const auto& song : book.mSongs) captions.push_back(song->mCaption);
    return captions;
}

class SongLibraryTest : public ::testing::Test {
protected:
    // n books "Book 00", "Book 01", ... with songs songs each.
    void Books(int n, int songs = 1)
    {
        for (int b = 0; b < n; ++b) {
            char book[16];
            std::snprintf(book, sizeof book, "Book %02d", b);
            for (int s = 0; s < songs; ++s) mDisk.Song(book, "s" + std::to_string(s) + ".kvs", "T" + std::to_string(s), "A");
            mDisk.Book(book);
        }
        mLibrary.LoadBooks("kvs", 0);
    }
    struct Cursor {
        i32 book, song;
        bool operator==(const Cursor&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Cursor& c)
        {
            return out << "{book " << c.book << ", song " << c.song << "}";
        }
    };
    Cursor At() const { return {mLibrary.mCurrentBook, mLibrary.mCurrentSong}; }

    BG_LibraryFolder mDisk;
    BG_SongLibrary mLibrary{mDisk.Library()};
};


TEST_F(SongLibraryTest, BooksAreFoldersInByteOrder)
{
    for (const char* name : {"b", "A", "a", "\xC3\x84pfel", "Z"}) mDisk.Book(name);
    mDisk.File("", "loose.kvs", SongBytes().Header().mBytes);  // a file beside the books is no book
    std::filesystem::create_directory_symlink(mDisk.Library() + "/b", mDisk.Library() + "/link");
    mLibrary.LoadBooks("kvs", 0);
    EXPECT_EQ(BookNames(mLibrary), (std::vector<std::string>{"A", "Z", "a", "b", "link", "\xC3\x84pfel"}));
    EXPECT_EQ(mLibrary.mExtension, "kvs");
}

TEST_F(SongLibraryTest, SongsAreListedByCaptionKeepingTheOrderOfEqualOnes)
{
    mDisk.Song("B", "2.kvs", "Same", "X");
    mDisk.Song("B", "1.kvs", "Same", "X");
    mDisk.Song("B", "0.kvs", "Y", "Z");
    mDisk.Song("B", "3.kvs", "Y", "A");
    mLibrary.LoadBooks("kvs", 0);
    const BG_SongBook& book = *mLibrary.CurrentBook();
    EXPECT_EQ(Captions(book), (std::vector<std::string>{"A  ... Y", "X  ... Same", "X  ... Same", "Z  ... Y"}));
    EXPECT_EQ(book.mSongs[1]->mFileTitle, "1") << "equal captions in listing order";
    EXPECT_EQ(book.mSongs[2]->mFileTitle, "2");
    EXPECT_EQ(book.mSongs[0]->mTitle, "Y");
    EXPECT_EQ(book.mSongs[0]->mAuthor, "A");
}

TEST_F(SongLibraryTest, ABooksOrderFileSetsTheOrderOfItsSongs)
{
    for (const char* book : {"Course", "Plain"}) {
        mDisk.Song(book, "a.kvs", "A", "X");
        mDisk.Song(book, "b.kvs", "B", "X");
        mDisk.Song(book, "c.kvs", "C", "X");
        mDisk.Song(book, "d.KVS", "D", "X");
    }
    // With or without the extension, blanks and line ends of other systems
    // around the names; names of no song, and a second place, count for nothing.
    mDisk.File("Course", "order.txt", "c.kvs\r\n\n  d.KVS \nmissing.kvs\nc\n");
    mLibrary.LoadBooks("kvs", 0);
    ASSERT_EQ(mLibrary.BookCount(), 2);
    EXPECT_EQ(Captions(*mLibrary.mBooks[0]), (std::vector<std::string>{"X  ... C", "X  ... D", "X  ... A", "X  ... B"}))
        << "the listed first, the others after them as before";
    EXPECT_EQ(Captions(*mLibrary.mBooks[1]), (std::vector<std::string>{"X  ... A", "X  ... B", "X  ... C", "X  ... D"}))
        << "a book without one as before";
    EXPECT_EQ(mLibrary.CurrentSongPath(), mDisk.Library() + "/Course/c.kvs") << "the course starts at its first song";
    EXPECT_TRUE(mLibrary.HasSongAfter("Course", "D"));
    EXPECT_EQ(mLibrary.SelectSongAfter("Course", "D"), 1u);
    EXPECT_EQ(mLibrary.CurrentSongPath(), mDisk.Library() + "/Course/a.kvs");
    EXPECT_FALSE(mLibrary.HasSongAfter("Course", "B")) << "the book's last";
    EXPECT_EQ(mLibrary.SelectSongAfter("Course", "B"), 0u);
    EXPECT_EQ(mLibrary.CurrentSongPath(), mDisk.Library() + "/Course/a.kvs") << "the cursor stays";
}

TEST_F(SongLibraryTest, ADescribedBookTellsEachSongsHandsNotesAndLength)
{
    const std::string head = "TITLE T\nAUTHOR A\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 120\nKEY 0\n";
    // A measure of 4/4 at 120 beats a minute lasts about two seconds.
    mDisk.File("B", "both.msc", head + "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 48 1 64 0\n");
    mDisk.File("B", "left.msc", head + "NOTE 48 1 16 0\nNOTE 50 1 16 128\n");
    mDisk.File("B", "long.msc", head + "NOTE 60 0 64 0\nNOTE 62 0 64 1856\n");
    mDisk.File("B", "broken.msc", "NOTE 60 0 5 0\n");
    mLibrary.LoadBooks("msc", 1);
    BG_SongBook& book = *mLibrary.CurrentBook();
    EXPECT_EQ(book.mSongs[0]->mFacts, "") << "not before it is described";
    book.Describe();
    std::vector<std::string> facts;
    for (const auto& song : book.mSongs) facts.push_back(song->mFileTitle + ": " + song->mFacts);
    EXPECT_EQ(facts, (std::vector<std::string>{"both: both hands, 3 notes, 0:02", "broken: ",
                                               "left: left hand, 2 notes, 0:04", "long: right hand, 2 notes, 1:00"}));
}

TEST_F(SongLibraryTest, OnlyReadableFilesWithTheExtensionAreSongs)
{
    mDisk.Song("B", "upper.KVS", "Upper", "");
    mDisk.Song("B", "good.kvs", "Good", "");
    mDisk.Song("B", "other.msc", "Text", "");
    mDisk.Song("B", "kvs", "No dot", "");
    mDisk.File("B", "corrupt.kvs", "Not a song at all");
    mDisk.File("B", "short.kvs", "");
    std::filesystem::create_directories(mDisk.Library() + "/B/folder.kvs");
    std::filesystem::create_symlink(mDisk.Library() + "/B/good.kvs", mDisk.Library() + "/B/linked.kvs");
    std::filesystem::create_symlink(mDisk.Library() + "/B/gone.kvs", mDisk.Library() + "/B/dangling.kvs");
    mLibrary.LoadBooks("kvs", 0);
    const BG_SongBook& book = *mLibrary.CurrentBook();
    std::vector<std::string> files;
    for (const auto& song : book.mSongs) files.push_back(song->mFileName);
    EXPECT_EQ(files, (std::vector<std::string>{"good.kvs", "linked.kvs", "upper.KVS"}));
    EXPECT_EQ(book.mSongs[2]->mFileTitle, "upper");
    EXPECT_EQ(mLibrary.SongPath(book, *book.mSongs[2]), mDisk.Library() + "/B/upper.KVS")
        << "the path keeps the extension as it is on disk";
}

TEST_F(SongLibraryTest, MIDIFilesStandBesideBinarySongsWithTheTitleAndAuthorOfTheirImport)
{
    auto midi = [](const std::string& name, const std::string& copyright) {
        TrackBytes track;
        if (!name.empty()) track.Name(name);
        if (!copyright.empty()) track.Meta(0, 0x02, copyright);
        track.Note(0, 96, 60);
        return MIDIFileOf(96, {track.Chunk()});
    };
    mDisk.Song("B", "bin.kvs", "Binary", "Zed");
    mDisk.File("B", "named.mid", midi("Waltz", "Strauss"));
    mDisk.File("B", "ours.MIDI", midi("Us, Our Song", "Us"));  // the form our export writes
    mDisk.File("B", "Nameless Tune.Mid", midi("", ""));
    mDisk.File("B", "broken.mid", "MThd");
    mDisk.File("B", "notes.midx", midi("No", "No"));
    mDisk.File("B", "bin.mid", midi("Zed, Binary", "Zed"));  // the binary song's export, not a song of its own
    mDisk.File("B", "corrupt.kvs", "Clavorune");  // a broken binary song is still left out
    mLibrary.LoadBooks("kvs", 0);
    // A MIDI file that does not read is listed under its file title with
    // the reason, so the learner sees why it does not open.
    EXPECT_EQ(Captions(*mLibrary.CurrentBook()),
              (std::vector<std::string>{"  ... Nameless Tune", "  ... broken", "Strauss  ... Waltz", "Us  ... Our Song",
                                        "Zed  ... Binary"}));
    const BG_SongBook& book = *mLibrary.CurrentBook();
    EXPECT_EQ(book.mSongs[0]->mFileTitle, "Nameless Tune");
    EXPECT_EQ(book.mSongs[0]->mUnreadable, "");
    EXPECT_EQ(book.mSongs[1]->mFileName, "broken.mid");
    EXPECT_EQ(book.mSongs[1]->mTitle, "");
    EXPECT_EQ(book.mSongs[1]->mUnreadable, "unreadable: at offset 0: not a Standard MIDI File (no MThd header)");
    EXPECT_EQ(book.FindSong("Our Song"), 3);

    mLibrary.LoadBooks("msc", 1);  // a library of text songs has no MIDI files
    EXPECT_EQ(mLibrary.CurrentBook()->SongCount(), 0);
}

TEST_F(SongLibraryTest, MusicXMLScoresAreListedWithTheirTitleAndComposer)
{
    auto score = [](const std::string& title) {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 "
               "Partwise//EN\" \"http://www.musicxml.org/dtds/partwise.dtd\">\n<score-partwise><work><work-title>" +
               title +
               "</work-title></work><identification><creator type=\"composer\">Holm</creator></identification>"
               "<part-list><score-part id=\"P1\"/></part-list><part id=\"P1\"><measure><attributes><divisions>1"
               "</divisions></attributes><note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
               "</note></measure></part></score-partwise>";
    };
    mDisk.File("B", "etude.musicxml", score("Etude"));
    mDisk.File("B", "Song.XML", score("Upper Case"));
    mDisk.File("B", "catalogue.xml", "<?xml version=\"1.0\"?><catalogue><song/></catalogue>");  // no score
    mDisk.File("B", "broken.xml", "<score-partwise>");  // a score that breaks off
    mDisk.File("B", "zip.mxl", "PK\3\4 and nothing more");
    mLibrary.LoadBooks("kvs", 0);
    const BG_SongBook& book = *mLibrary.CurrentBook();
    EXPECT_EQ(Captions(book), (std::vector<std::string>{"  ... broken", "  ... zip", "Holm  ... Etude",
                                                        "Holm  ... Upper Case"}));
    EXPECT_EQ(book.mSongs[0]->mUnreadable,
              "unreadable: not well-formed XML at line 1, column 16: Start-end tags mismatch");
    EXPECT_EQ(book.mSongs[1]->mUnreadable.rfind("unreadable: not a zip archive", 0), 0u) << book.mSongs[1]->mUnreadable;
    EXPECT_EQ(book.mSongs[3]->mFileName, "Song.XML");
}

TEST_F(SongLibraryTest, TextSongsHaveNoHeaderRead)
{
    mDisk.File("B", "one.msc", "anything");
    mDisk.File("B", "two.MSC", "");
    mDisk.Song("B", "bin.kvs", "Binary", "");
    mLibrary.LoadBooks("msc", 1);
    EXPECT_EQ(Captions(*mLibrary.CurrentBook()), (std::vector<std::string>{"  ... ", "  ... "}));
    EXPECT_EQ(mLibrary.mExtension, "msc");
}

TEST_F(SongLibraryTest, MissingFolderGivesAnEmptyLibrary)
{
    Books(2);
    BG_SongLibrary missing(mDisk.Library() + "/nowhere");
    missing.mCurrentBook = 1;
    missing.LoadBooks("kvs", 0);
    EXPECT_TRUE(missing.mBooks.empty());
    EXPECT_EQ(missing.mCurrentBook, -1);
    EXPECT_EQ(missing.mCurrentSong, -1);
    EXPECT_EQ(missing.NextBook(), 0u);
    EXPECT_EQ(missing.NextSong(), 0u);
    EXPECT_EQ(missing.CurrentSongPath(), "");
}

TEST_F(SongLibraryTest, ScanPutsTheCursorOnTheFirstBookAndItsFirstSong)
{
    mDisk.Book("A empty");
    mDisk.Song("B", "s.kvs", "T", "A");
    mLibrary.LoadBooks("kvs", 0);
    EXPECT_EQ(At(), (Cursor{0, -1})) << "an empty first book has no current song";
    mLibrary.NextBook();
    EXPECT_EQ(At(), (Cursor{1, 0}));
    EXPECT_EQ(mLibrary.CurrentSongPath(), mDisk.Library() + "/B/s.kvs");
    mLibrary.LoadBooks("kvs", 0);
    EXPECT_EQ(At(), (Cursor{0, -1})) << "a rescan starts over";
}

TEST_F(SongLibraryTest, SongsWalkThroughTheBackEntry)
{
    Books(1, 3);
    EXPECT_EQ(At(), (Cursor{0, 0}));
    EXPECT_EQ(mLibrary.NextSong(), 1u);
    EXPECT_EQ(mLibrary.NextSong(), 1u);
    EXPECT_EQ(mLibrary.NextSong(), 0u) << "Down from the last song";
    EXPECT_EQ(At(), (Cursor{0, -1})) << "selects the back entry";
    EXPECT_EQ(mLibrary.NextSong(), 1u);
    EXPECT_EQ(At(), (Cursor{0, 0})) << "and on to the first song";
    EXPECT_EQ(mLibrary.PrevSong(), 0u);
    EXPECT_EQ(At(), (Cursor{0, -1})) << "Up from the first song";
    EXPECT_EQ(mLibrary.PrevSong(), 1u);
    EXPECT_EQ(At(), (Cursor{0, 2})) << "Up from the back entry selects the last song";
}

TEST_F(SongLibraryTest, AnEmptyBookHasOnlyTheBackEntry)
{
    mDisk.Book("Empty");
    mLibrary.LoadBooks("kvs", 0);
    EXPECT_EQ(mLibrary.NextSong(), 0u);
    EXPECT_EQ(mLibrary.PrevSong(), 0u);
    mLibrary.SelectFirstSong();
    EXPECT_EQ(At(), (Cursor{0, -1}));
}

TEST_F(SongLibraryTest, BooksMoveOneAtATimeAndByPages)
{
    Books(10);
    EXPECT_EQ(mLibrary.PrevBook(), 0u);
    EXPECT_EQ(mLibrary.NextBookPage(), 0u) << "Page Down on 10 books stops at the last";
    EXPECT_EQ(At(), (Cursor{9, 0}));
    EXPECT_EQ(mLibrary.NextBook(), 0u);
    EXPECT_EQ(At(), (Cursor{9, 0}));
    mLibrary.mCurrentSong = -1;
    EXPECT_EQ(mLibrary.PrevBook(), 1u);
    EXPECT_EQ(At(), (Cursor{8, 0})) << "the new book's first song becomes current";
    mLibrary.FirstBook();
    EXPECT_EQ(At(), (Cursor{0, 0}));
    mLibrary.LastBook();
    EXPECT_EQ(At(), (Cursor{9, 0}));
    mLibrary.mBookPage = 1;
    EXPECT_EQ(mLibrary.PrevBookPage(), 0u) << "a page of one moves nowhere";
    EXPECT_EQ(At(), (Cursor{9, 0}));
}

TEST_F(SongLibraryTest, APageMovesFourteenBooks)
{
    Books(20);
    EXPECT_EQ(mLibrary.NextBookPage(), 1u);
    EXPECT_EQ(At(), (Cursor{14, 0}));
    EXPECT_EQ(mLibrary.PrevBookPage(), 1u);
    EXPECT_EQ(At(), (Cursor{0, 0}));
}

TEST_F(SongLibraryTest, SelectSongComparesNamesAndTitlesExactly)
{
    mDisk.Song("Book", "a.kvs", "Title", "");
    mDisk.Song("Book", "b.kvs", "F\xC3\xBCr Elise", "");
    mDisk.Song("book", "c.kvs", "Title", "");
    mLibrary.LoadBooks("kvs", 0);
    EXPECT_EQ(mLibrary.SelectSong("book", "Title"), 1u);
    EXPECT_EQ(At(), (Cursor{1, 0}));
    EXPECT_EQ(mLibrary.SelectSong("Book", "F\xC3\xBCr Elise"), 1u);
    EXPECT_EQ(At(), (Cursor{0, 0})) << "sorted by caption, it comes first";
    for (const auto& [book, title] : {std::pair{"BOOK", "Title"}, std::pair{"Book", "title"},
                                      std::pair{"Book", "F\xFCr Elise"}, std::pair{"Other", "Title"}}) {
        EXPECT_EQ(mLibrary.SelectSong(book, title), 0u) << book << "/" << title;
        EXPECT_EQ(At(), (Cursor{0, 0})) << "nothing changes";
    }
    EXPECT_EQ(mLibrary.CurrentBook()->FindSong("Title"), 1);
    EXPECT_EQ(mLibrary.CurrentBook()->FindSong("None"), -1);
}

TEST_F(SongLibraryTest, IndicesOutsideTheListsAreErrors)
{
    Books(2, 2);
    mLibrary.LoadBooks("kvs", 0);
    const std::string noBook = "BG_SongLibrary::CurrentBook:\nNo book at current index";
    const std::string noSong = "BG_SongBook::CurrentSong:\nNo song at current index";
    EXPECT_EQ(ErrorOf([&] { mLibrary.CurrentBook()->CurrentSong(2); }), noSong);
    EXPECT_EQ(ErrorOf([&] { mLibrary.CurrentBook()->CurrentSong(-1); }), noSong);

    mLibrary.mCurrentSong = 5;
    EXPECT_EQ(ErrorOf([&] { mLibrary.NextSong(); }), noSong);
    EXPECT_EQ(ErrorOf([&] { mLibrary.PrevSong(); }), noSong);

    // The books vanish from under a cursor that still points into them.
    mLibrary.mBooks.clear();
    mLibrary.mCurrentSong = 0;
    for (const auto& move : std::vector<std::function<void()>>{
             [&] { mLibrary.CurrentBook(); }, [&] { mLibrary.NextBook(); }, [&] { mLibrary.PrevBook(); },
             [&] { mLibrary.NextBookPage(); }, [&] { mLibrary.LastBook(); }, [&] { mLibrary.NextSong(); },
             [&] { mLibrary.PrevSong(); }, [&] { mLibrary.SelectFirstSong(); }}) {
        EXPECT_EQ(ErrorOf(move), noBook);
    }
    mLibrary.mCurrentBook = -2;
    EXPECT_EQ(ErrorOf([&] { mLibrary.NextBook(); }), noBook);
}

// The shipped books and the learner's own folder, listed together.
class TwoFolderLibraryTest : public SongLibraryTest {
protected:
    TwoFolderLibraryTest() { mLibrary.AddFolder(mLearner.Library()); }
    std::vector<std::string> Paths(const BG_SongBook& book) const
    {
        std::vector<std::string> paths;
        for (const auto& song : book.mSongs) paths.push_back(mLibrary.SongPath(book, *song));
        return paths;
    }
    BG_LibraryFolder mLearner;
};

TEST_F(TwoFolderLibraryTest, BooksOfBothFoldersAreListedInOneOrder)
{
    mDisk.Song("B shipped", "s.kvs", "S", "");
    mDisk.Song("D shipped", "s.kvs", "S", "");
    mLearner.Song("A mine", "m.kvs", "M", "");
    mLearner.Song("C mine", "m.kvs", "M", "");
    mLibrary.LoadBooks("kvs", 0);
    EXPECT_EQ(BookNames(mLibrary), (std::vector<std::string>{"A mine", "B shipped", "C mine", "D shipped"}));
    EXPECT_EQ(At(), (Cursor{0, 0}));
    EXPECT_EQ(mLibrary.CurrentSongPath(), mLearner.Library() + "/A mine/m.kvs");
    mLibrary.NextBook();
    EXPECT_EQ(mLibrary.CurrentSongPath(), mDisk.Library() + "/B shipped/s.kvs");
}

TEST_F(TwoFolderLibraryTest, ABookInBothShowsTheSongsOfBothEachFromItsOwnFolder)
{
    mDisk.Song("Book", "b.kvs", "B", "X");
    mDisk.Song("Book", "same.kvs", "Same", "X");
    mLearner.Song("Book", "a.kvs", "A", "X");
    mLearner.Song("Book", "same.kvs", "Same", "X");
    mLearner.File("Book", "broken.kvs", "not a song");
    mLibrary.LoadBooks("kvs", 0);
    ASSERT_EQ(mLibrary.BookCount(), 1);
    const BG_SongBook& book = *mLibrary.CurrentBook();
    EXPECT_EQ(Captions(book), (std::vector<std::string>{"X  ... A", "X  ... B", "X  ... Same", "X  ... Same"}));
    EXPECT_EQ(Paths(book), (std::vector<std::string>{mLearner.Library() + "/Book/a.kvs", mDisk.Library() + "/Book/b.kvs",
                                                     mDisk.Library() + "/Book/same.kvs",
                                                     mLearner.Library() + "/Book/same.kvs"}))
        << "equal captions: the shipped song first";
    EXPECT_EQ(mLibrary.SelectSong("Book", "A"), 1u);
    EXPECT_EQ(mLibrary.CurrentSongPath(), mLearner.Library() + "/Book/a.kvs");
}

TEST_F(TwoFolderLibraryTest, TheLearnersOrderFileOrdersAfterTheShippedOne)
{
    mDisk.Song("Book", "b.kvs", "B", "X");
    mDisk.Song("Book", "a.kvs", "A", "X");
    mLearner.Song("Book", "m.kvs", "M", "X");
    mLearner.Song("Book", "n.kvs", "N", "X");
    mDisk.File("Book", "order.txt", "b.kvs\n");
    mLearner.File("Book", "order.txt", "n.kvs\nb.kvs\n");
    mLibrary.LoadBooks("kvs", 0);
    EXPECT_EQ(Captions(*mLibrary.CurrentBook()),
              (std::vector<std::string>{"X  ... B", "X  ... N", "X  ... A", "X  ... M"}));
}

TEST_F(TwoFolderLibraryTest, TextSongsAreFoundInTheLearnersFolderToo)
{
    mDisk.File("Book", "shipped.msc", "");
    mLearner.File("Book", "mine.msc", "");
    mLibrary.LoadBooks("msc", 1);
    EXPECT_EQ(Paths(*mLibrary.CurrentBook()),
              (std::vector<std::string>{mDisk.Library() + "/Book/shipped.msc", mLearner.Library() + "/Book/mine.msc"}));
}

TEST_F(TwoFolderLibraryTest, EitherFolderMayBeMissing)
{
    mLearner.Song("Mine", "m.kvs", "M", "");
    BG_SongLibrary noShipped(mDisk.Library() + "/nowhere");
    noShipped.AddFolder(mLearner.Library());
    noShipped.LoadBooks("kvs", 0);
    EXPECT_EQ(BookNames(noShipped), std::vector<std::string>{"Mine"});

    mDisk.Song("Shipped", "s.kvs", "S", "");
    BG_SongLibrary noLearner(mDisk.Library());
    noLearner.AddFolder(mLearner.Library() + "/nowhere");
    noLearner.LoadBooks("kvs", 0);
    EXPECT_EQ(BookNames(noLearner), std::vector<std::string>{"Shipped"});
}

}  // namespace
