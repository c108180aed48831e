// The learner's catalogue of songs on disk: a folder of song books, each
// book a sub-folder holding song files (in the order of its order.txt, if it has one) ("kvs" binary or "msc" text songs;
// beside binary songs also Standard MIDI Files, ".mid" or ".midi": the
// formats of play/SongLoader.h), with a cursor of current book and current
// song.
//
// Folders are listed in byte order of their names and kept sorted by a
// stable insertion: books by name, songs by caption. A book or song that
// cannot be read is left out without a message, except a MIDI file, which
// is listed under its file title and marked unreadable with the reason.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

struct BG_SongDescription {
    std::string mTitle;   // from the song's header; empty for text songs
    std::string mAuthor;  // likewise
    std::string mCaption;  // mAuthor + "  ... " + mTitle
    std::string mFileTitle;  // the file name without "." and the extension
    // The whole file name: the extension as it is on disk ("Song.KVS").
    std::string mFileName;
    // The library folder whose book holds the file.
    std::string mFolder;
    // For a file listed although it does not read (a MIDI file from
    // anywhere): "unreadable: " and the reason; empty for songs.
    std::string mUnreadable;
    // Its hands, notes and length ("both hands, 42 notes, 1:05") once its
    // book is described; empty before, and for a song that does not open.
    std::string mFacts;
};

class BG_SongBook {
public:
    explicit BG_SongBook(std::string name) : mName(std::move(name)) {}
    virtual ~BG_SongBook() = default;
    BG_SongBook(const BG_SongBook&) = delete;
    BG_SongBook& operator=(const BG_SongBook&) = delete;

    // Reads the songs of folder/mName of the formats the library of that
    // extension lists (BG_SongFormat::mLibrary: "kvs" binary songs and MIDI
    // files, "msc" text songs), names matched in any case, each described
    // by its format's title and author; isText 1 reads no headers. Answers
    // false, leaving the book empty, when the folder cannot be listed.
    bool LoadSongs(const std::string& folder, const std::string& extension, u32 isText);
    // Adds the songs of folder/mName to those listed, each in its place
    // (after the equal captions already there). False when the folder
    // cannot be listed; the book then stays as it was.
    bool AddSongs(const std::string& folder, const std::string& extension, u32 isText);
    // Raises "BG_SongBook::CurrentSong:\nNo song at current index" for an
    // index outside the list.
    BG_SongDescription* CurrentSong(i32 index) const;
    // The first song of that exact title, or -1.
    i32 FindSong(const std::string& title) const;
    i32 SongCount() const { return static_cast<i32>(mSongs.size()); }
    // Opens each song once for its facts (mFacts); later calls do nothing.
    void Describe();

    std::string mName;
    bool mDescribed = false;
    std::vector<std::unique_ptr<BG_SongDescription>> mSongs;
};

class BG_SongLibrary {
public:
    // A book's course order: one song file name a line (its extension may be
    // left out); the songs listed come first in that order, the others after
    // them as they would be listed without it.
    static constexpr const char* kCourseOrderFile = "order.txt";

    explicit BG_SongLibrary(std::string folder) : mFolder(std::move(folder)) {}
    virtual ~BG_SongLibrary() = default;
    BG_SongLibrary(const BG_SongLibrary&) = delete;
    BG_SongLibrary& operator=(const BG_SongLibrary&) = delete;

    // Another folder of books listed with those of mFolder (the learner's
    // own songs beside the shipped ones): a book of the same name in both
    // shows the songs of both, mFolder's first among equal captions.
    void AddFolder(std::string folder) { mMoreFolders.push_back(std::move(folder)); }

    // Rescans the folders; folders that cannot be listed add no books. The
    // cursor goes to the first book and its first song.
    void LoadBooks(const std::string& extension, u32 isText);
    // Raises "BG_SongLibrary::CurrentBook:\nNo book at current index" when
    // mCurrentBook is outside the list.
    BG_SongBook* CurrentBook() const;
    // The book of that exact name, then in it the first song of that exact
    // title: 1 and the cursor set, or 0 and nothing changed.
    u32 SelectSong(const std::string& bookName, const std::string& title);
    // The song listed after that one (SelectSong's) in its book: whether
    // there is one; 1 and the cursor on it, or 0 and nothing changed.
    bool HasSongAfter(const std::string& bookName, const std::string& title) const;
    u32 SelectSongAfter(const std::string& bookName, const std::string& title);
    void SelectFirstSong();

    // Cursor moves: 1 when the cursor moved as asked, 0 when it could not
    // (see docs/library.md). A current index outside its list is raised.
    u32 NextBook();
    u32 PrevBook();
    u32 NextBookPage();
    u32 PrevBookPage();
    void LastBook();
    void FirstBook();
    u32 NextSong();
    u32 PrevSong();

    i32 BookCount() const { return static_cast<i32>(mBooks.size()); }
    // The file of a song of a book: its folder/book/file name.
    std::string SongPath(const BG_SongBook& book, const BG_SongDescription& song) const;
    // The file of the current song; empty when no song is current.
    std::string CurrentSongPath() const;

    std::string mFolder;
    std::vector<std::string> mMoreFolders;
    std::string mExtension;
    i32 mCurrentBook = -1;
    i32 mCurrentSong = -1;
    u32 mBookPage = 15;
    std::vector<std::unique_ptr<BG_SongBook>> mBooks;

private:
    // The order of the book's order files, where there are any.
    void ApplyCourseOrder(BG_SongBook& book) const;
    // Lists the books of one folder into mBooks.
    void LoadBooksOf(const std::string& folder, const std::string& extension, u32 isText);
    // The indices of SelectSong's song; false when there is none.
    bool FindSong(const std::string& bookName, const std::string& title, i32& book, i32& song) const;
    // The current book, or null when there is none (-1).
    BG_SongBook* BookOrNull() const;
    // Moves to book index and its first song.
    void EnterBook(i32 index);
    // Repeats a book move up to mBookPage - 1 times, stopping when it fails;
    // answers the last move's result.
    u32 RepeatBookMove(u32 (BG_SongLibrary::*move)());
    // One song forward (+1) or back (-1), through the back entry.
    u32 StepSong(i32 step);
};
