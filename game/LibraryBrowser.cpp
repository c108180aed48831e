#include "game/LibraryBrowser.h"

#include "platform/KeyCodes.h"
#include "play/MeasureTrouble.h"

void BG_LibraryBrowser::OpenLibrary()
{
    mBinaryLibrary = 1;
    if (mLibrary.mExtension != "kvs") {
        mLibrary.LoadBooks("kvs", 0);
    }
    mLibraryOpen = 1;
}

void BG_LibraryBrowser::OpenTextLibrary()
{
    mBinaryLibrary = 0;
    if (mLibrary.mExtension != "msc") {
        mLibrary.LoadBooks("msc", 1);
    }
    mLibraryOpen = 1;
}

bool BG_LibraryBrowser::HasSongAfter(const std::string& book, const std::string& title)
{
    if (mLibrary.mExtension != "kvs") {
        mLibrary.LoadBooks("kvs", 0);
    }
    return mLibrary.HasSongAfter(book, title);
}

bool BG_LibraryBrowser::SelectSongAfter(const std::string& book, const std::string& title)
{
    if (!HasSongAfter(book, title)) {
        return false;
    }
    mBinaryLibrary = 1;
    mLibrary.SelectSongAfter(book, title);
    return true;
}

void BG_LibraryBrowser::ProcessKeys(const std::function<bool(u32)>& pressed)
{
    BG_SongLibraryImage& library = mLibrary;
    if (pressed(BG_VK::Escape)) {
        mLibraryOpen = 0;
        return;
    }
    const bool bookPage = library.mMode == 0;
    if (pressed(BG_VK::Return)) {
        if (bookPage) {
            if (library.mCurrentBook >= 0) {
                library.SetMode(1);
            }
        } else if (library.mCurrentSong < 0) {
            library.SetMode(0);
        } else {
            const u32 loaded = mBinaryLibrary == 1 ? mOwner.LoadSongFromLibrary() : mOwner.ConvertTextSong();
            if (loaded == 1) {
                mOwner.StartLoadedSong();
            }
            mLibraryOpen = 0;
            return;
        }
    }
    if (pressed(BG_VK::Up)) {
        bookPage ? library.PrevBook() : library.PrevSong();
    }
    if (pressed(BG_VK::Down)) {
        bookPage ? library.NextBook() : library.NextSong();
    }
    if (pressed(BG_VK::Prior) && bookPage) {
        library.PrevBookPage();
    }
    if (pressed(BG_VK::Next) && bookPage) {
        library.NextBookPage();
    }
    if (pressed(BG_VK::Home) && bookPage) {
        library.FirstBook();
    }
    if (pressed(BG_VK::End) && bookPage) {
        library.LastBook();
    }
    if (pressed(BG_VK::Space) && !bookPage) {
        library.SetMode(0);
    }
}

void BG_LibraryBrowser::Fit(float r)
{
    mLibrary.SetSize(1.0f, r);
    mLibrary.SetPosition(-0.5f * mLibrary.mWidth, 0.5f * mLibrary.mHeight);
}

void BG_LibraryBrowser::ShowBestResults(const std::vector<BG_PracticeResult>& results)
{
    mBestTexts.clear();
    for (const auto& [song, best] : BG_BestResults(results)) {
        mBestTexts.emplace(song, BG_BestResultText(best));
    }
    ShowSongNotes();
}

void BG_LibraryBrowser::ShowTroubleMeasures(const std::vector<BG_MeasurePlay>& plays)
{
    mTroubleTexts.clear();
    for (const auto& [song, trouble] : BG_AllTroubleMeasures(plays)) {
        mTroubleTexts.emplace(song, BG_TroubleText(trouble, 2));
    }
    ShowSongNotes();
}

void BG_LibraryBrowser::ShowTroubleMeasures(const std::vector<BG_MeasurePlay>& plays, const std::string& book,
                                            const std::string& title)
{
    const std::string text = BG_TroubleText(BG_TroubleMeasures(plays, book, title), 2);
    if (text.empty()) {
        mTroubleTexts.erase({book, title});
    } else {
        mTroubleTexts[{book, title}] = text;
    }
    ShowSongNotes();
}

void BG_LibraryBrowser::ShowSongNotes()
{
    BG_SongLibraryImage::SongNotes notes = mBestTexts;
    for (const auto& [song, trouble] : mTroubleTexts) {
        std::string& note = notes[song];
        note += (note.empty() ? "" : "   ") + trouble;
    }
    mLibrary.SetSongNotes(std::move(notes));
}
