// The song library's browser as the piano game shows it: opened on the
// books of binary songs or of text songs, its keys while it is shown, and
// Enter on a song, which has the game load the song and start it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "play/MeasureLog.h"
#include "play/ResultsLog.h"
#include "play/SongLibraryImage.h"

class BG_LibraryBrowser {
public:
    // What Enter on a song asks of the game that shows the browser.
    class Owner {
    public:
        virtual ~Owner() = default;
        // The chosen song loaded (binary library) or converted (text
        // library): 1 when there was a song to load, even one that failed
        // and left an empty staff.
        virtual u32 LoadSongFromLibrary() = 0;
        virtual u32 ConvertTextSong() = 0;
        // The song just loaded laid out for the level, reset and started.
        virtual void StartLoadedSong() = 0;
    };

    BG_LibraryBrowser(BG_SongLibraryImage& library, Owner& owner) : mLibrary(library), mOwner(owner) {}

    // Shown on the books of binary songs ("kvs") or of text songs ("msc");
    // the library is scanned again only when it changes between the two.
    void OpenLibrary();
    void OpenTextLibrary();
    void Close() { mLibraryOpen = 0; }
    // The song after that one of that book in the binary library's order
    // (scanned again first when it lists text songs): whether there is one,
    // and the cursor moved on to it.
    bool HasSongAfter(const std::string& book, const std::string& title);
    bool SelectSongAfter(const std::string& book, const std::string& title);
    // The keys while it is shown; pressed answers 1 once per press of a key.
    void ProcessKeys(const std::function<bool(u32)>& pressed);
    // Covers the whole view of a window height ÷ width r.
    void Fit(float r);
    // "best ..." after each song's caption.
    void ShowBestResults(const std::vector<BG_PracticeResult>& results);
    // Then "trouble: bars 5, 12": the two costliest measures of the song's
    // recent plays.
    void ShowTroubleMeasures(const std::vector<BG_MeasurePlay>& plays);
    // The same for one song after a play of it, without going over the
    // other songs' plays.
    void ShowTroubleMeasures(const std::vector<BG_MeasurePlay>& plays, const std::string& book,
                             const std::string& title);

    // 1: the library holds binary song files; 0: text song files.
    u32 mBinaryLibrary = 1;
    // The browser is shown.
    u32 mLibraryOpen = 0;

private:
    // The notes of the library image from the best results and the trouble.
    void ShowSongNotes();

    BG_SongLibraryImage& mLibrary;
    Owner& mOwner;
    BG_SongLibraryImage::SongNotes mBestTexts;
    BG_SongLibraryImage::SongNotes mTroubleTexts;
};
