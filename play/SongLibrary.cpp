#include "play/SongLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <system_error>

#include "base/Error.h"
#include "play/SongFacts.h"
#include "platform/FileIO.h"
#include "play/SongLoader.h"

namespace {

namespace fs = std::filesystem;

// The names of the entries of a folder of one kind (folders or files,
// symbolic links followed), in byte order; false when the folder cannot be
// listed. Entries that vanish or cannot be examined while listing are left out.
bool ListFolder(const fs::path& folder, bool folders, std::vector<std::string>& names)
{
    names.clear();
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    if (error) {
        return false;
    }
    for (const fs::directory_iterator end; entry != end; entry.increment(error)) {
        if (error) {
            return false;
        }
        std::error_code kindError;
        const bool wanted = folders ? entry->is_directory(kindError) : entry->is_regular_file(kindError);
        if (wanted && !kindError) {
            names.push_back(entry->path().filename().string());
        }
    }
    if (error) {
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

// Inserts in front of the first element whose key compares greater (byte
// order), so that equal keys keep the order in which they came.
template <typename T, typename Key>
void InsertSorted(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item, Key key)
{
    const auto place = std::upper_bound(list.begin(), list.end(), item,
                                        [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
                                            return key(*a) < key(*b);
                                        });
    list.insert(place, std::move(item));
}

// The reason of a reader's error without the file's name around it: its
// last line ("at offset 6978: data byte 0x3D without a running status").
std::string ReasonOf(const std::string& error)
{
    std::string reason = error.substr(error.find_last_of('\n') + 1);
    reason.erase(0, reason.find_first_not_of(' '));
    return reason;
}

}  // namespace

bool BG_SongBook::LoadSongs(const std::string& folder, const std::string& extension, u32 isText)
{
    mSongs.clear();
    return AddSongs(folder, extension, isText);
}

bool BG_SongBook::AddSongs(const std::string& folder, const std::string& extension, u32 isText)
{
    const std::string bookFolder = folder + "/" + mName;
    // What a writer of songs killed half-way left behind (a conversion, the
    // song tool): hidden, and never listed, but no longer anybody's.
    BG_RemoveAbandonedTemporaryFiles(bookFolder,
                                     [](const std::string& target) { return BG_SongLoader::FormatOf(target) != nullptr; });
    std::vector<std::string> names;
    if (!ListFolder(bookFolder, false, names)) {
        return false;
    }
    // The files of the formats this library lists. A copy our conversion
    // writes beside a song (a converted text song leaves its MIDI export
    // beside its binary song) is not a second song.
    std::vector<std::pair<std::string, const BG_SongFormat*>> files;
    std::set<std::string> songTitles;
    for (const std::string& name : names) {
        const BG_SongFormat* format = BG_SongLoader::FormatOf(name);
        if (format == nullptr || format->mLibrary != extension ||
            (format->mIsSong && !format->mIsSong(bookFolder + "/" + name))) {
            continue;
        }
        files.emplace_back(name, format);
        if (!format->mWrittenBesideSongs) {
            songTitles.insert(BG_SongLoader::FileTitleOf(name));
        }
    }
    for (const auto& [name, format] : files) {
        const std::string fileTitle = BG_SongLoader::FileTitleOf(name);
        if (format->mWrittenBesideSongs && songTitles.count(fileTitle) != 0) {
            continue;
        }
        std::unique_ptr<BG_SongDescription> song(new (std::nothrow) BG_SongDescription);
        if (!song) {
            throw BG_Error("Failure create a song description");
        }
        song->mFileName = name;
        song->mFolder = folder;
        song->mFileTitle = fileTitle;
        if (isText == 0) {
            try {
                format->mReadDescription(bookFolder + "/" + name, song->mTitle, song->mAuthor);
            } catch (const BG_Error& error) {
                if (!format->mListedWhenUnreadable) {
                    continue;
                }
                song->mTitle.clear();
                song->mAuthor.clear();
                song->mUnreadable = "unreadable: " + ReasonOf(error);
            }
        }
        song->mCaption = song->mAuthor + "  ... " + (song->mUnreadable.empty() ? song->mTitle : fileTitle);
        InsertSorted(mSongs, std::move(song), [](const BG_SongDescription& s) -> const std::string& {
            return s.mCaption;
        });
    }
    return true;
}

void BG_SongBook::Describe()
{
    if (mDescribed) {
        return;
    }
    mDescribed = true;
    for (const auto& song : mSongs) {
        BG_SongFacts facts;
        if (song->mUnreadable.empty() && BG_ReadSongFacts(song->mFolder + "/" + mName + "/" + song->mFileName, facts)) {
            song->mFacts = BG_SongFactsText(facts);
        }
    }
}

BG_SongDescription* BG_SongBook::CurrentSong(i32 index) const
{
    if (index < 0 || index >= SongCount()) {
        throw BG_Error("BG_SongBook::CurrentSong:\nNo song at current index");
    }
    return mSongs[static_cast<std::size_t>(index)].get();
}

i32 BG_SongBook::FindSong(const std::string& title) const
{
    for (i32 i = 0; i < SongCount(); ++i) {
        if (mSongs[static_cast<std::size_t>(i)]->mTitle == title) {
            return i;
        }
    }
    return -1;
}

void BG_SongLibrary::LoadBooks(const std::string& extension, u32 isText)
{
    mBooks.clear();
    mCurrentBook = -1;
    mCurrentSong = -1;
    mExtension = extension;
    LoadBooksOf(mFolder, extension, isText);
    for (const std::string& folder : mMoreFolders) {
        LoadBooksOf(folder, extension, isText);
    }
    for (const auto& book : mBooks) {
        ApplyCourseOrder(*book);
    }
    if (!mBooks.empty()) {
        EnterBook(0);
    }
}

void BG_SongLibrary::ApplyCourseOrder(BG_SongBook& book) const
{
    // The names of every folder's order file of the book, the first
    // folder's first; a name's first place counts.
    std::map<std::string, std::size_t> places;
    std::vector<std::string> folders = {mFolder};
    folders.insert(folders.end(), mMoreFolders.begin(), mMoreFolders.end());
    for (const std::string& folder : folders) {
        std::ifstream file(fs::path(folder) / book.mName / kCourseOrderFile);
        for (std::string line; std::getline(file, line);) {
            const auto first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos) {
                continue;
            }
            const std::string name = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
            places.emplace(name, places.size());
        }
    }
    if (places.empty()) {
        return;
    }
    const auto place = [&places](const BG_SongDescription& song) {
        for (const std::string* name : {&song.mFileName, &song.mFileTitle}) {
            const auto found = places.find(*name);
            if (found != places.end()) {
                return found->second;
            }
        }
        return places.size();
    };
    std::stable_sort(book.mSongs.begin(), book.mSongs.end(),
                     [&place](const std::unique_ptr<BG_SongDescription>& a,
                              const std::unique_ptr<BG_SongDescription>& b) { return place(*a) < place(*b); });
}

void BG_SongLibrary::LoadBooksOf(const std::string& folder, const std::string& extension, u32 isText)
{
    std::vector<std::string> names;
    if (!ListFolder(folder, true, names)) {
        return;
    }
    // Names are unique within one folder: only a later folder's books can
    // join one already listed.
    const bool mayJoin = !mBooks.empty();
    for (const std::string& name : names) {
        if (mayJoin) {
            const auto same = std::find_if(mBooks.begin(), mBooks.end(),
                                           [&](const std::unique_ptr<BG_SongBook>& b) { return b->mName == name; });
            if (same != mBooks.end()) {
                (*same)->AddSongs(folder, extension, isText);
                continue;
            }
        }
        std::unique_ptr<BG_SongBook> book(new (std::nothrow) BG_SongBook(name));
        if (!book) {
            throw BG_Error("Failure to create a song book");
        }
        if (!book->LoadSongs(folder, extension, isText)) {
            continue;
        }
        InsertSorted(mBooks, std::move(book), [](const BG_SongBook& b) -> const std::string& { return b.mName; });
    }
}

BG_SongBook* BG_SongLibrary::CurrentBook() const
{
    if (mCurrentBook < 0 || mCurrentBook >= BookCount()) {
        throw BG_Error("BG_SongLibrary::CurrentBook:\nNo book at current index");
    }
    return mBooks[static_cast<std::size_t>(mCurrentBook)].get();
}

BG_SongBook* BG_SongLibrary::BookOrNull() const
{
    return mCurrentBook == -1 ? nullptr : CurrentBook();
}

void BG_SongLibrary::EnterBook(i32 index)
{
    mCurrentBook = index;
    mCurrentSong = CurrentBook()->SongCount() > 0 ? 0 : -1;
}

bool BG_SongLibrary::FindSong(const std::string& bookName, const std::string& title, i32& book, i32& song) const
{
    for (i32 b = 0; b < BookCount(); ++b) {
        if (mBooks[static_cast<std::size_t>(b)]->mName == bookName) {
            book = b;
            song = mBooks[static_cast<std::size_t>(b)]->FindSong(title);
            return song != -1;
        }
    }
    return false;
}

u32 BG_SongLibrary::SelectSong(const std::string& bookName, const std::string& title)
{
    i32 book = -1;
    i32 song = -1;
    if (!FindSong(bookName, title, book, song)) {
        return 0;
    }
    mCurrentBook = book;
    mCurrentSong = song;
    return 1;
}

bool BG_SongLibrary::HasSongAfter(const std::string& bookName, const std::string& title) const
{
    i32 book = -1;
    i32 song = -1;
    return FindSong(bookName, title, book, song) && song + 1 < mBooks[static_cast<std::size_t>(book)]->SongCount();
}

u32 BG_SongLibrary::SelectSongAfter(const std::string& bookName, const std::string& title)
{
    if (!HasSongAfter(bookName, title)) {
        return 0;
    }
    SelectSong(bookName, title);
    ++mCurrentSong;
    return 1;
}

void BG_SongLibrary::SelectFirstSong()
{
    const BG_SongBook* book = BookOrNull();
    if (book != nullptr && mCurrentSong == -1 && book->SongCount() > 0) {
        mCurrentSong = 0;
    }
}

u32 BG_SongLibrary::NextBook()
{
    if (BookOrNull() == nullptr || mCurrentBook + 1 >= BookCount()) {
        return 0;
    }
    EnterBook(mCurrentBook + 1);
    return 1;
}

u32 BG_SongLibrary::PrevBook()
{
    if (BookOrNull() == nullptr || mCurrentBook == 0) {
        return 0;
    }
    EnterBook(mCurrentBook - 1);
    return 1;
}

u32 BG_SongLibrary::RepeatBookMove(u32 (BG_SongLibrary::*move)())
{
    u32 moved = 0;
    for (u32 i = 1; i < mBookPage; ++i) {
        moved = (this->*move)();
        if (moved == 0) {
            break;
        }
    }
    return moved;
}

u32 BG_SongLibrary::NextBookPage() { return RepeatBookMove(&BG_SongLibrary::NextBook); }

u32 BG_SongLibrary::PrevBookPage() { return RepeatBookMove(&BG_SongLibrary::PrevBook); }

void BG_SongLibrary::LastBook()
{
    while (NextBook() != 0) {
    }
}

void BG_SongLibrary::FirstBook()
{
    while (PrevBook() != 0) {
    }
}

u32 BG_SongLibrary::NextSong() { return StepSong(1); }

u32 BG_SongLibrary::PrevSong() { return StepSong(-1); }

// The back entry (-1) sits between the last song and the first: a step from
// it enters the book at the end it moves towards, a step past either end
// lands on it.
u32 BG_SongLibrary::StepSong(i32 step)
{
    const BG_SongBook* book = BookOrNull();
    if (book == nullptr) {
        return 0;
    }
    const i32 first = step > 0 ? 0 : book->SongCount() - 1;
    if (mCurrentSong == -1) {
        if (book->SongCount() == 0) {
            return 0;
        }
        mCurrentSong = first;
        return 1;
    }
    book->CurrentSong(mCurrentSong);
    const i32 last = step > 0 ? book->SongCount() - 1 : 0;
    if (mCurrentSong == last) {
        mCurrentSong = -1;
        return 0;
    }
    mCurrentSong += step;
    return 1;
}

std::string BG_SongLibrary::SongPath(const BG_SongBook& book, const BG_SongDescription& song) const
{
    return (song.mFolder.empty() ? mFolder : song.mFolder) + "/" + book.mName + "/" + song.mFileName;
}

std::string BG_SongLibrary::CurrentSongPath() const
{
    const BG_SongBook* book = BookOrNull();
    if (book == nullptr || mCurrentSong == -1) {
        return {};
    }
    return SongPath(*book, *book->CurrentSong(mCurrentSong));
}
