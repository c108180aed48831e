// The song books that ship with the game, as the library lists them from the
// staged binary songs: the books in order and every song's caption.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "play/SongLibrary.h"

namespace {

struct ShippedBook {
    std::string name;
    std::vector<std::string> captions;
};

// In each book's course order, easiest first.
const std::vector<ShippedBook> kShippedBooks = {
    {"1 First Steps",
     {"Traditional  ... Hot Cross Buns", "Traditional  ... Mary Had a Little Lamb",
      "Traditional  ... Twinkle, Twinkle, Little Star", "Traditional  ... Lightly Row",
      "Traditional  ... London Bridge", "Ludwig van Beethoven  ... Ode to Joy",
      "Traditional  ... When the Saints Go Marching In", "James Lord Pierpont  ... Jingle Bells",
      "Traditional  ... Amazing Grace"}},
    {"2 Left Hand",
     {"Traditional  ... Merrily We Roll Along", "Traditional  ... Old MacDonald Had a Farm",
      "Traditional  ... Yankee Doodle", "Traditional  ... Broken Chords in C", "Traditional  ... Waltz Bass"}},
    {"3 Both Hands",
     {"Traditional  ... Row, Row, Row Your Boat", "Traditional  ... Fr\xc3\xa8re Jacques",
      "Traditional  ... Auld Lang Syne", "Franz Xaver Gruber  ... Silent Night",
      "Traditional  ... Good King Wenceslas", "Stephen Foster  ... Oh! Susanna", "Traditional  ... Drunken Sailor",
      "Traditional  ... Deck the Halls", "Traditional  ... Greensleeves"}},
    {"4 Classics",
     {"Antonin Dvorak  ... Largo from the New World Symphony", "Johannes Brahms  ... Lullaby",
      "Johann Pachelbel  ... Canon in D", "Christian Petzold  ... Minuet in G",
      "Wolfgang Amadeus Mozart  ... Eine kleine Nachtmusik", "Ludwig van Beethoven  ... Moonlight Sonata",
      "Johann Sebastian Bach  ... Prelude in C", "Ludwig van Beethoven  ... F\xc3\xbcr Elise",
      "Scott Joplin  ... The Entertainer"}},
};

TEST(ShippedBooks, TheLibraryListsTheFourBooksInOrderWithTheirSongs)
{
    const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
    if (!stage) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    BG_SongLibrary library(std::string(stage) + "/Songs");
    library.LoadBooks("kvs", 0);
    ASSERT_EQ(library.BookCount(), static_cast<i32>(kShippedBooks.size()));
    for (std::size_t b = 0; b < kShippedBooks.size(); ++b) {
        const BG_SongBook& book = *library.mBooks[b];
        EXPECT_EQ(book.mName, kShippedBooks[b].name);
        std::vector<std::string> captions;
        for (const auto& song : book.mSongs) {
            captions.push_back(song->mCaption);
            // The file is named after the song's title.
            EXPECT_EQ(song->mFileTitle, song->mTitle);
        }
        EXPECT_EQ(captions, kShippedBooks[b].captions) << book.mName;
    }
    // The game starts on the first song of the first book.
    EXPECT_EQ(library.CurrentSongPath(), std::string(stage) + "/Songs/1 First Steps/Hot Cross Buns.kvs");
}

}  // namespace
