// clavorune-song check: one fixture for each thing it reports, the form of
// its lines, and its exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "common/SongToolRunner.h"
#include "common/TempFolder.h"

namespace {

struct CheckCase {
    const char* name;
    const char* song;
    const char* findings;  // the report without the file names, one finding a line
};

// Each song has two 4/4 measures (64 units each) unless the case is about
// the song's length.
const CheckCase kCases[] = {
    {"clean song with a triplet, a tie across the bar line and an octave mark",
     "TEMPO 90\n"
     "TRIPLET RIGHT UP 3 24 45 ARC 16 0\nNOTE 60 0 8 0\nNOTE 64 0 8 8\nNOTE 67 0 8 16\nTRIPLET_END RIGHT\n"
     "NOTE 72 0 16 16\nNOTE 76) 0 32 32\nNOTE 76] 0 16 64\nREST RIGHT 16 80\n"
     "OCTAVE RIGHT UP 96\nNOTE 96 0 32 96\nOCTAVE_END RIGHT 127\n"
     "CHORD 36+43) 1 64 0\nCHORD 36+43] 1 64 64\n",
     ""},
    {"gap inside a measure and before the bar line",
     "NOTE 60 0 16 0\nNOTE 62 0 16 32\nNOTE 64 0 16 48\nNOTE 65 0 64 64\n"
     "CHORD 48 1 64 0\nCHORD 48 1 32 64\n",
     "measure 1, right hand: no note or rest from beat 2 to beat 3\n"
     "measure 2, left hand: no note or rest from beat 3 to the bar line\n"},
    {"gap inside a triplet",
     "TRIPLET RIGHT UP 3 24 45 ARC 16 0\nNOTE 60 0 8 0\nNOTE 64 0 8 8\nTRIPLET_END RIGHT\n"
     "NOTE 60 0 48 16\nNOTE 60 0 64 64\nCHORD 48 1 64 0\nCHORD 48 1 64 64\n",
     "measure 1, right hand: no note or rest from beat 1.67 to beat 2\n"},
    {"note over the bar line and a rest under a sounding note",
     "NOTE 60 0 32 0\nNOTE 62 0 48 32\nREST RIGHT 16 64\nNOTE 64 0 48 80\n"
     "CHORD 48 1 64 0\nCHORD 48 1 64 64\n",
     "measure 1, right hand: D4 at beat 3 lasts past the bar line; split it with a tie\n"
     "measure 2, right hand: the rest at beat 1 overlaps D4 at beat 3\n"},
    {"ties to another pitch and to nothing",
     "NOTE 60) 0 64 0\nNOTE 62] 0 64 64\nCHORD 48+55) 1 64 0\nREST LEFT 64 64\n",
     "measure 1, right hand: the tie from C4 at beat 1 leads to D4: tied notes have one pitch\n"
     "measure 1, left hand: the tie from G3 at beat 1 leads to no note\n"},
    {"notes five ledger lines off either staff; four are fine, also under an octave mark or a clef change",
     "NOTE 48 0 16 0\nNOTE 47 0 16 16\nNOTE 55+93 0 16 32\nNOTE 96 0 16 48\n"
     "OCTAVE RIGHT UP 64\nNOTE 98 0 64 64\nOCTAVE_END RIGHT 127\n"
     "CHORD 28+72 1 32 0\nCHORD 26 1 32 32\n"
     "CLEF LEFT 64\nCHORD 84 1 64 64\n",
     "measure 1, right hand: B2 at beat 2 needs 5 ledger lines below the staff; use an octave mark or a clef change\n"
     "measure 1, right hand: C7 at beat 4 needs 5 ledger lines above the staff; use an octave mark or a clef change\n"
     "measure 1, left hand: D1 at beat 3 needs 5 ledger lines below the staff; use an octave mark or a clef change\n"},
    {"tempos a learner cannot follow, and a flat spelt as a flat",
     "TEMPO 250\nKEY 1 FLATS\nNOTE -70 0 64 0\nNOTE 70 0 32 64\nCHORD 48 1 64 0\nCHORD 48 1 64 64\n",
     "the song plays at 250 beats per minute; a learner can follow 30 to 240\n"
     "measure 2, right hand: no note or rest from beat 3 to the bar line\n"},
    {"too slow, in 6/8",
     "BEATS_PER_MEASURE 6\nBEAT 8\nTEMPO 25\nNOTE 67 0 48 0\nCHORD 43 1 24 0\nCHORD 50 1 24 24\n",
     "the song plays at 25 beats per minute; a learner can follow 30 to 240\n"},
    {"an octave mark's end one unit too late adds an empty measure",
     "OCTAVE RIGHT UP 0\nNOTE 84 0 64 0\nOCTAVE_END RIGHT 64\nCHORD 48 1 64 0\n",
     "measure 2, right hand: no note or rest from beat 1 to the bar line\n"
     "measure 2, left hand: no note or rest from beat 1 to the bar line\n"},
};

std::string WithoutFileNames(const std::string& report, const std::string& prefix)
{
    std::string stripped;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
        stripped += line + "\n";
        start = end + 1;
    }
    return stripped;
}

TEST_F(SongTool, CheckReportsEachFindingWithItsMeasureAndHand)
{
    for (const CheckCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string song = folder.Path("song.msc");
        TempFolder::Write(song, c.song);
        Result result = RunTool(folder, {"check", song});
        EXPECT_FALSE(result.signalled);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(WithoutFileNames(result.out, song + ": "), c.findings);
        EXPECT_EQ(result.status, std::string(c.findings).empty() ? 0 : 1);
    }
}

TEST_F(SongTool, CheckReadsBinarySongsAndGoesOnPastSongsThatDoNotRead)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("gap.msc"), "NOTE 60 0 16 0\nNOTE 62 0 16 32\nCHORD 48 1 64 0\n");
    ASSERT_EQ(RunTool(folder, {"convert", folder.Path("gap.msc")}).status, 0);
    TempFolder::Write(folder.Path("clean.msc"), "NOTE 60 0 64 0\nCHORD 48 1 64 0\n");
    TempFolder::Write(folder.Path("broken.msc"), "NOTE 60 0 5 0\n");

    Result clean = RunTool(folder, {"check", folder.Path("clean.msc")});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out + clean.err, "");

    Result all = RunTool(folder, {"check", folder.Path("broken.msc"), folder.Path("gap.kvs"), folder.Path("clean.msc"),
                                  folder.Path("missing.kvs")});
    EXPECT_EQ(all.status, 1);
    EXPECT_FALSE(all.signalled);
    EXPECT_EQ(all.out, folder.Path("gap.kvs") + ": measure 1, right hand: no note or rest from beat 2 to beat 3\n" +
                           folder.Path("gap.kvs") + ": measure 1, right hand: no note or rest from beat 4 to the bar line\n");
    EXPECT_NE(all.err.find("Uknown accord duratin = 5"), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("missing.kvs"), std::string::npos) << all.err;

    Result usage = RunTool(folder, {"check"});
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(usage.err, "usage: clavorune-song check SONG...\n");
}

// The game refuses a song with a rest no picture draws: check says so with
// the game's own text, and convert writes no binary song of it.
TEST_F(SongTool, CheckAndConvertRefuseASongTheGameWouldRefuse)
{
    TempFolder folder;
    const std::string song = folder.Path("odd.msc");
    // A rest longer than its triplet keeps its length, which no picture has.
    TempFolder::Write(song, "NOTE 60 0 16 0\nTRIPLET RIGHT UP 3 4 40 ARC 4 16\nREST RIGHT 5 0\nTRIPLET_END RIGHT\n"
                            "CHORD 48 1 64 0\n");
    Result check = RunTool(folder, {"check", song});
    EXPECT_EQ(check.status, 1);
    EXPECT_FALSE(check.signalled);
    const std::string refusal = ": the game refuses it: BG_ZuveDiradGame::CheckSong:\nRest of unknown duration 5\n";
    EXPECT_NE(check.err.find(song + refusal), std::string::npos) << check.err;

    Result convert = RunTool(folder, {"convert", song});
    EXPECT_EQ(convert.status, 1);
    EXPECT_NE(convert.err.find("Rest of unknown duration 5"), std::string::npos) << convert.err;
    EXPECT_EQ(TempFolder::Names(folder.Path()), (std::set<std::string>{"odd.msc"}));
}

}  // namespace

namespace {

std::vector<std::filesystem::path> SortedEntries(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(SongTool, EveryShippedSongIsStagedAndPassesTheCheck)
{
    const std::filesystem::path sources = std::filesystem::path(getenv("CLAVORUNE_SOURCE_DIR")) / "data" / "songs";
    const std::filesystem::path staged = std::filesystem::path(getenv("CLAVORUNE_STAGE_DIR")) / "Songs";
    std::vector<std::string> books;
    std::vector<std::string> songs = {(sources / "French Song Demo.msc").string()};
    for (const std::filesystem::path& book : SortedEntries(sources)) {
        if (!std::filesystem::is_directory(book)) continue;
        books.push_back(book.filename());
        // The course order names each song of the book once, and only those.
        const std::filesystem::path order = staged / book.filename() / "order.txt";
        std::vector<std::string> ordered;
        std::istringstream lines(TempFolder::Read(order));
        for (std::string line; std::getline(lines, line);) {
            ordered.push_back(line);
        }
        std::vector<std::string> bookSongs;
        for (const std::filesystem::path& song : SortedEntries(book)) {
            if (song.filename() == "order.txt") {
                EXPECT_EQ(TempFolder::Read(song), TempFolder::Read(order)) << "staged as it is";
                continue;
            }
            bookSongs.push_back(song.filename().replace_extension(".kvs").string());
        }
        std::vector<std::string> sortedOrder = ordered;
        std::sort(sortedOrder.begin(), sortedOrder.end());
        EXPECT_EQ(sortedOrder, bookSongs) << order;
        for (const std::filesystem::path& song : SortedEntries(book)) {
            if (song.filename() == "order.txt") {
                continue;
            }
            EXPECT_EQ(song.extension(), ".msc") << song;
            const std::filesystem::path binary = staged / book.filename() / song.filename().replace_extension(".kvs");
            EXPECT_TRUE(std::filesystem::is_regular_file(binary)) << binary << " is not staged";
            songs.push_back(song.string());
            songs.push_back(binary.string());
        }
    }
    EXPECT_EQ(books, (std::vector<std::string>{"1 First Steps", "2 Left Hand", "3 Both Hands", "4 Classics"}));

    TempFolder folder;
    std::vector<std::string> arguments = {"check"};
    arguments.insert(arguments.end(), songs.begin(), songs.end());
    Result result = RunTool(folder, arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
}

}  // namespace
