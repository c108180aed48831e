// The library of text songs: a text song chosen in it is read, checked,
// written as a binary song and a MIDI file beside it, and then played.
#include <filesystem>

#include "base/Error.h"
#include "game/ZuveDiradGame.h"
#include "midi/SongFilePair.h"

namespace {

constexpr const char* kReadTextErrorCaption = "ERROR READ TEXT MUSIC FILE";
constexpr const char* kWriteSongErrorCaption = "ERROR WRITE MUSIC FILE";
constexpr const char* kDeployErrorCaption = "ERROR DEPLOY A SONG";
constexpr const char* kWriteMIDIErrorCaption = "ERROR WRITE MIDI FILE";

}  // namespace

void BG_ZuveDiradGame::OpenTextLibrary()
{
    mMusicBox.Reset();
    mBrowser.OpenTextLibrary();
}

void BG_ZuveDiradGame::ReadTextSong(const std::string& path)
{
    mTextFile.Read(path, mStaffObjectArray);
}

u32 BG_ZuveDiradGame::ConvertTextSong()
{
    if (mLibraryImage.mCurrentBook < 0 || mLibraryImage.mCurrentSong < 0) {
        return 0;
    }
    const BG_SongBook& book = *mLibraryImage.CurrentBook();
    const BG_SongDescription& song = *book.CurrentSong(mLibraryImage.mCurrentSong);
    // Beside the text song, in whichever library folder holds it (the
    // learner's own, as the shipped ones are read-only once installed).
    const std::string textPath = mLibraryImage.SongPath(book, song);
    const std::string base = (std::filesystem::path(textPath).parent_path() / song.mFileTitle).string();
    mStaffObjectArray.Clear();
    // Nothing is written before the song has been read and laid out, and
    // neither file replaces its old one before both are complete: a song
    // that fails leaves the files of an earlier conversion as they were.
    const char* caption = kReadTextErrorCaption;
    try {
        ReadTextSong(textPath);
        caption = kDeployErrorCaption;
        DeploySong();
        BG_SongFilePair files;
        caption = kWriteSongErrorCaption;
        files.PrepareSong(base + ".kvs", mStaffObjectArray);
        caption = kWriteMIDIErrorCaption;
        files.PrepareMIDI(base + ".mid", mStaffObjectArray);
        caption = kWriteSongErrorCaption;
        files.PublishSong();
        caption = kWriteMIDIErrorCaption;
        files.PublishMIDI();
    } catch (const BG_Error& error) {
        RefuseSong(caption, error);
        // The empty staff is set up as after a binary song that cannot be
        // read, so the learner can choose again.
        StartLoadedSong();
        return 0;
    }
    mView.ShowSongLabels();
    mLesson.SetSong(book.mName, mStaffObjectArray.mTitle);
    return 1;
}
