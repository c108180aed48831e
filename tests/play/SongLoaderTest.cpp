// The song loader: one reader for each kind of song file, chosen by the end
// of the name, the song prepared as the game opens it, and the songs it
// refuses with the texts the game shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/MeterSongs.h"
#include "common/TempFolder.h"
#include "midi/MIDIBytes.h"
#include "midi/MIDIFileReader.h"
#include "play/SongLoader.h"
#include "score/MusicNote.h"
#include "score/PauseObject.h"
#include "score/StaffObjectArray.h"
#include "songfile/ErrorOf.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/SongBytes.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

std::string TwoNoteMIDIFile()
{
    TrackBytes track;
    track.Name("Waltz").Note(0, 96, 60).Note(96, 192, 62);
    return MIDIFileOf(96, {track.Chunk()});
}

// The notes of a prepared score (its state lists hold every object).
std::vector<const BG_MusicNote*> NotesOf(const BG_StaffObjectArray& score)
{
    std::vector<const BG_MusicNote*> notes;
    for (const BG_StaffObjectList& list : score.mStateLists) {
        for (const BG_StaffObject* object : list) {
            if (object->IsNote()) notes.push_back(static_cast<const BG_MusicNote*>(object));
        }
    }
    return notes;
}

// A MusicXML score of one staff with two quarter notes.
std::string TwoNoteScore(const std::string& title)
{
    return "<?xml version=\"1.0\"?><score-partwise><work><work-title>" + title +
           "</work-title></work><identification><creator type=\"composer\">Holm</creator></identification>"
           "<part-list><score-part id=\"P1\"/></part-list><part id=\"P1\"><measure><attributes><divisions>1"
           "</divisions></attributes><note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration>"
           "</note><note><pitch><step>D</step><octave>4</octave></pitch><duration>1</duration></note></measure>"
           "</part></score-partwise>";
}

std::string FormatNameOf(const std::string& fileName)
{
    const BG_SongFormat* format = BG_SongLoader::FormatOf(fileName);
    return format != nullptr ? format->mName : "(none)";
}

TEST(SongLoader, AFormatIsKnownByTheEndOfTheNameInAnyCase)
{
    const struct {
        const char* name;
        const char* format;
        const char* fileTitle;
    } cases[] = {
        {"Songs/Book/Ode.kvs", "binary song", "Songs/Book/Ode"},
        {"Ode.KVS", "binary song", "Ode"},
        {"Ode.msc", "text song", "Ode"},
        {"Ode.Msc", "text song", "Ode"},
        {"Waltz.mid", "MIDI file", "Waltz"},
        {"Waltz.MIDI", "MIDI file", "Waltz"},
        {"Folk.Tune.midi", "MIDI file", "Folk.Tune"},
        {"Etude.musicxml", "MusicXML score", "Etude"},
        {"Etude.MXL", "MusicXML score", "Etude"},
        {"Etude.Xml", "MusicXML score", "Etude"},
        {"Waltz.midx", "(none)", "Waltz.midx"},
        {"Ode.kvs.txt", "(none)", "Ode.kvs.txt"},
        {"kvs", "(none)", "kvs"},
        {"Ode_kvs", "(none)", "Ode_kvs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNameOf(c.name), c.format) << c.name;
        EXPECT_EQ(BG_SongLoader::FileTitleOf(c.name), c.fileTitle) << c.name;
    }
}

TEST(SongLoader, EachFormatIsReadByItsReaderIntoAClearedScoreAndPrepared)
{
    const struct {
        const char* fileName;
        std::string bytes;
        const char* format;
        const char* library;
        const char* title;
        std::size_t notes;
    } cases[] = {
        {"Song.kvs", SongBytes().Header(120, 0, "Binary", "A").Note(60, 16, 0).Note(62, 16, 16).mBytes, "binary song",
         "kvs", "Binary", 2},
        {"Song.msc", "TITLE Text\nNOTE 60 0 16 0\nNOTE 62 0 16 16\nCHORD 48+55 1 32 0\n", "text song", "msc", "Text",
         4},
        {"Song.mid", TwoNoteMIDIFile(), "MIDI file", "kvs", "Waltz", 2},
        {"Song.musicxml", TwoNoteScore("Etude"), "MusicXML score", "kvs", "Etude", 2},
        // The text reader reads no title from a song without one: the title
        // of the song read before is gone with it.
        {"Untitled.MSC", "NOTE 60 0 64 0\n", "text song", "msc", "", 1},
    };
    TempFolder folder;
    // One score for all, so that each song must replace the one before.
    BG_StaffObjectArray score;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const std::string path = folder.Path(c.fileName);
        TempFolder::Write(path, c.bytes);
        const BG_SongFormat* format = BG_SongLoader::FormatOf(path);
        ASSERT_NE(format, nullptr);
        EXPECT_STREQ(format->mName, c.format);
        EXPECT_STREQ(format->mLibrary, c.library);
        BG_SongLoader::Load(path, score);
        EXPECT_EQ(score.mTitle, c.title);
        EXPECT_EQ(NotesOf(score).size(), c.notes);
        EXPECT_GT(score.mTacts.size(), 0u) << "measured by the preparation";
    }
}

TEST(SongLoader, EachFormatDescribesItsSongsForTheLibrary)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("a.kvs"), SongBytes().Header(120, 0, "Binary", "Bach").mBytes);
    TempFolder::Write(folder.Path("b.mid"), TwoNoteMIDIFile());
    TempFolder::Write(folder.Path("c.xml"), TwoNoteScore("Etude"));
    const struct {
        const char* fileName;
        const char* title;
        const char* author;
    } cases[] = {{"a.kvs", "Binary", "Bach"}, {"b.mid", "Waltz", ""}, {"c.xml", "Etude", "Holm"}};
    for (const auto& c : cases) {
        std::string title = "old";
        std::string author = "old";
        BG_SongLoader::FormatOf(c.fileName)->mReadDescription(folder.Path(c.fileName), title, author);
        EXPECT_EQ(title, c.title) << c.fileName;
        EXPECT_EQ(author, c.author) << c.fileName;
    }
}

TEST(SongLoader, RefusesWhatTheGameCannotOpenWithTheTextsItShows)
{
    TempFolder folder;
    const struct {
        const char* what;
        const char* fileName;
        std::string bytes;  // no file when empty
        std::string error;  // the whole text, or a part of it with partOnly
        bool partOnly;
    } cases[] = {
        {"a name of no format", "Song.txt", "NOTE 60 0 16 0\n",
         "Unknown song file type " + folder.Path("Song.txt") +
             ": a song file ends in .kvs, .msc, .mid, .midi, .musicxml, .mxl or "
             ".xml",
         false},
        {"a missing file", "Missing.kvs", "", folder.Path("Missing.kvs"), true},
        {"a file that is not a song", "Broken.mid", "MThd", "Error read MIDI file", true},
        {"an XML file that is no score", "Broken.xml", "<html/>", "Error import MusicXML file", true},
        {"a cut binary song", "Cut.kvs", SongBytes().Header().Note(60, 16, 0).Cut(3), "Cut.kvs", true},
        {"a rest without a picture", "Rest.kvs", SongBytes().Header().Note(60, 16, 0).Rest(0, 5, 16).mBytes,
         "BG_ZuveDiradGame::CheckSong:\nRest of unknown duration 5", false},
        // A rest is written as rests with pictures only where it fits its
        // triplet.
        {"a text song's rest without a picture", "Rest.msc",
         "NOTE 60 0 16 0\nTRIPLET LEFT UP 3 24 30 ARC 16 16\nREST LEFT 25 0\nTRIPLET_END LEFT\n",
         "BG_ZuveDiradGame::CheckSong:\nRest of unknown duration 25", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Path(c.fileName);
        if (!c.bytes.empty()) {
            TempFolder::Write(path, c.bytes);
        }
        BG_StaffObjectArray score;
        const std::string error = ErrorOf([&] { BG_SongLoader::Load(path, score); });
        if (c.partOnly) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

// A file longer than any song of its kind can be is refused before it is
// read (it would take a hundred times its size in memory), and so is
// described for the library; one of the largest size is read.
TEST(SongLoader, FilesLargerThanAnySongAreRefusedBeforeTheyAreRead)
{
    TempFolder folder;
    const struct {
        const char* fileName;
        std::size_t most;
        const char* kind;
        std::string start;
    } cases[] = {
        {"Huge.kvs", BG_BinStaffObjectFile::kMostFileBytes, "binary song", SongBytes().Header().mBytes},
        {"Huge.msc", BG_TextStaffObjectFile::kMostFileBytes, "text song", "NOTE 60 0 16 0\n"},
        {"Huge.mid", BG_MIDIFileReader::kMaxFileSize, "MIDI song", TwoNoteMIDIFile()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const std::string path = folder.Path(c.fileName);
        // Sparse: 50 MB without the disk space, as a broken copy may leave it.
        for (const std::uintmax_t size : {std::uintmax_t(50u << 20), std::uintmax_t(c.most + 1)}) {
            TempFolder::Write(path, c.start);
            std::filesystem::resize_file(path, size);
            BG_StaffObjectArray score;
            const std::string error = ErrorOf([&] { BG_SongLoader::Load(path, score); });
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find(std::to_string(size) + " bytes, more than a " + c.kind), std::string::npos) << error;
            std::string title;
            std::string author;
            EXPECT_NE(ErrorOf([&] { BG_SongLoader::FormatOf(path)->mReadDescription(path, title, author); }), "");
        }
        // At the most it is read: what fails then is what the file holds.
        std::filesystem::resize_file(path, c.most);
        BG_StaffObjectArray score;
        const std::string error = ErrorOf([&] { BG_SongLoader::Load(path, score); });
        EXPECT_EQ(error.find("more than a"), std::string::npos) << error;
    }
}

// A beam the pictures have no stroke for is drawn as plain flags: the song
// opens and the beam's lengths are dropped.
TEST(SongLoader, BeamsOfLengthsWithoutAStrokeAreDroppedAndTheSongOpens)
{
    TempFolder folder;
    const std::string path = folder.Path("Beam.kvs");
    // An eighth on a beam (flag bits 1 up, 2 beam, 4 link types) at line 45
    // whose link types are quarters.
    const std::string beamed = SongBytes().Byte(1).Byte(1).Byte(0).Byte(72).Byte(0x16).Byte(45).Byte(16).Byte(16)
                                   .U32(8).U32(0).mBytes;
    TempFolder::Write(path, SongBytes().Header().Raw(beamed).Note(74, 8, 8).mBytes);
    BG_StaffObjectArray score;
    BG_SongLoader::Read(path, score);
    BG_SongLoader::Prepare(score);
    const auto beamedNote = [&]() -> const BG_MusicNote& {
        for (const BG_MusicNote* note : NotesOf(score)) {
            if (note->mNote == 72) return *note;
        }
        throw std::logic_error("no beamed note");
    };
    ASSERT_EQ(beamedNote().mLinkTypesSet, 1u) << "read as written";
    BG_SongLoader::CheckCanBeDrawn(score);
    EXPECT_EQ(beamedNote().mLinkTypesSet, 0u);
    EXPECT_EQ(NotesOf(score).size(), 2u);
}

}  // namespace

// A hand silent for a whole measure, in every meter from 1/4 to 12/8, from
// a MIDI file and from a text song whose rests last the whole measure: the
// game opens it, and the rests of the silent measure fill it.
TEST(SongLoader, EveryMeterOpensWithAWholeMeasureOfRestsInEachHand)
{
    TempFolder folder;
    for (const BG_MeterSong& meter : BG_EveryMeter()) {
        for (const char* extension : {"mid", "msc"}) {
            SCOPED_TRACE(meter.Name() + "." + extension);
            const std::string path = folder.Path(meter.Name() + "." + extension);
            TempFolder::Write(path, std::string(extension) == "mid" ? meter.MIDIFile() : meter.TextSong());
            BG_StaffObjectArray score;
            ASSERT_EQ(ErrorOf([&] { BG_SongLoader::Load(path, score); }), "(no error)");
            const u32 measure = meter.MeasureUnits();
            ASSERT_EQ(score.mTaktBitNumber * score.mBitDuration, measure);
            // The right hand is silent in the second measure, the left in
            // the first and the third.
            u32 rests[2][3] = {};
            for (const BG_StaffObjectList& list : score.mStateLists) {
                for (const BG_StaffObject* object : list) {
                    if (object->mType == kPauseType && object->mLocation < 3 * measure) {
                        rests[object->mLeft][object->mLocation / measure] += object->mDuration;
                    }
                }
            }
            EXPECT_EQ(rests[0][1], measure);
            EXPECT_EQ(rests[1][0], measure);
            EXPECT_EQ(rests[1][2], measure);
        }
    }
}
