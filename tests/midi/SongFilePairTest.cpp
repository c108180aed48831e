// A converted song's binary song and MIDI file written side by side, by a
// writer killed with SIGKILL anywhere in its writes: the two files on disk
// are always a pair that was written together (or the song alone), and the
// library's next scan removes what the killed writer left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "base/Error.h"
#include "common/KillWriter.h"
#include "common/TempFolder.h"
#include "midi/MIDIImport.h"
#include "midi/SongFilePair.h"
#include "play/SongLibrary.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/TextStaffObjectFile.h"

namespace fs = std::filesystem;

namespace {

// Version n of a song, long enough that its files take a moment to write.
void ReadVersion(int n, BG_StaffObjectArray& score)
{
    std::string text = "TITLE Version " + std::to_string(n) + "\nAUTHOR Tests\nBEATS_PER_MEASURE 4\nBEAT 16\n";
    for (int note = 0; note < 200; ++note) {
        text += "NOTE " + std::to_string(60 + (note + n) % 12) + " 0 4 " + std::to_string(4 * note) + "\n";
    }
    score.Clear();
    BG_TextStaffObjectFile().ReadText("song.msc", text, score);
    score.Rebuild();
    score.ArrangeObjects();
}

std::set<std::string> TemporaryFiles(const fs::path& folder)
{
    std::set<std::string> names;
    for (const std::string& name : TempFolder::Names(folder)) {
        if (name.starts_with(".")) {
            names.insert(name);
        }
    }
    return names;
}

TEST(SongFilePair, AWriterKilledAnywhereLeavesAPairThatWasWrittenTogether)
{
    TempFolder folder;
    const fs::path book = folder.Path() / "Songs" / "Book";
    fs::create_directories(book);
    const std::string song = (book / "Song.kvs").string();
    const std::string midi = (book / "Song.mid").string();
    std::mt19937 random(30);
    int killedMidWrite = 0;
    int pairs = 0;
    int songsAlone = 0;
    for (int kill = 0; kill < 150; ++kill) {
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 6000)(random));
        BG_StaffObjectArray score;
        ASSERT_TRUE(BG_KillWriterAfter(
            [&](int round) {
                ReadVersion(1 + kill * 1000 + round, score);
                BG_SongFilePair().Write(song, midi, score);
            },
            delay))
            << "the writer ended on its own";

        if (!TemporaryFiles(book).empty()) {
            ++killedMidWrite;
        }
        if (fs::exists(midi)) {
            ASSERT_TRUE(fs::exists(song)) << "a MIDI file without its song";
            std::string songTitle, songAuthor, midiTitle, midiAuthor;
            BG_BinStaffObjectFile().ReadDescription(song, songTitle, songAuthor);
            BG_MIDIImport::ReadDescription(midi, midiTitle, midiAuthor);
            EXPECT_NE(midiTitle.find(songTitle), std::string::npos) << midiTitle << " beside " << songTitle;
            ++pairs;
        } else if (fs::exists(song)) {
            ++songsAlone;
        }
        // The next scan: only a file killed before it held a byte may wait.
        for (const std::string& name : TemporaryFiles(book)) {
            if (fs::file_size(book / name) == 0) {
                fs::last_write_time(book / name, fs::file_time_type::clock::now() - std::chrono::minutes(1));
            }
        }
        BG_SongLibrary library((folder.Path() / "Songs").string());
        library.LoadBooks("kvs", 0);
        EXPECT_EQ(TemporaryFiles(book), std::set<std::string>{});
    }
    EXPECT_GT(pairs, 0);
    EXPECT_GT(killedMidWrite, 0) << "no kill came in the middle of a write";
    std::printf("%d kills: %d pairs, %d songs without their MIDI file, %d in the middle of a write\n", 150, pairs,
                songsAlone, killedMidWrite);
}

}  // namespace
