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

const std::vector<ShippedBook> kShippedBooks = {
    {"1 First Steps",
     {"James Lord Pierpont  ... Jingle Bells", "Ludwig van Beethoven  ... Ode to Joy", "Traditional  ... Amazing Grace",
      "Traditional  ... Hot Cross Buns", "Traditional  ... Lightly Row", "Traditional  ... London Bridge",
      "Traditional  ... Mary Had a Little Lamb", "Traditional  ... Twinkle, Twinkle, Little Star",
      "Traditional  ... When the Saints Go Marching In"}},
    {"2 Left Hand",
     {"Traditional  ... Broken Chords in C", "Traditional  ... Merrily We Roll Along",
      "Traditional  ... Old MacDonald Had a Farm", "Traditional  ... Waltz Bass", "Traditional  ... Yankee Doodle"}},
    {"3 Both Hands",
     {"Franz Xaver Gruber  ... Silent Night", "Stephen Foster  ... Oh! Susanna", "Traditional  ... Auld Lang Syne",
      "Traditional  ... Deck the Halls", "Traditional  ... Drunken Sailor", "Traditional  ... Fr\xc3\xa8re Jacques",
      "Traditional  ... Good King Wenceslas", "Traditional  ... Greensleeves",
      "Traditional  ... Row, Row, Row Your Boat"}},
    {"4 Classics",
     {"Antonin Dvorak  ... Largo from the New World Symphony", "Christian Petzold  ... Minuet in G",
      "Johann Pachelbel  ... Canon in D", "Johann Sebastian Bach  ... Prelude in C", "Johannes Brahms  ... Lullaby",
      "Ludwig van Beethoven  ... F\xc3\xbcr Elise", "Ludwig van Beethoven  ... Moonlight Sonata",
      "Scott Joplin  ... The Entertainer", "Wolfgang Amadeus Mozart  ... Eine kleine Nachtmusik"}},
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
    EXPECT_EQ(library.CurrentSongPath(), std::string(stage) + "/Songs/1 First Steps/Jingle Bells.kvs");
}

}  // namespace
