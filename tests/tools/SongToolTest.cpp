// clavorune-song as a user runs it: exit status, output, and which files
// it creates or leaves alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/SongToolRunner.h"
#include "common/TempFolder.h"
#include "songfile/SongBytes.h"

namespace {

const char* const kSong =
    "TITLE Tool\n"
    "AUTHOR Us\n"
    "KEY 1 SHARPS\n"
    "NOTE 67 0 16 0\n"
    "CHORD 43+50 1 32 0\n"
    "REST RIGHT 16 16\n";

TEST_F(SongTool, ConvertWritesTheBinarySongAndTheMIDIFileBesideTheText)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("my song.msc"), kSong);
    Result result = RunTool(folder, {"convert", folder.Path("my song.msc")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"my song.kvs", "my song.mid", "my song.msc"}));
    EXPECT_EQ(TempFolder::Read(folder.Path("my song.mid")).substr(0, 4), "MThd");

    // info of the text and of the binary song agree, in the documented form.
    Result text = RunTool(folder, {"info", folder.Path("my song.msc")});
    Result binary = RunTool(folder, {"info", folder.Path("my song.kvs")});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(binary.out, text.out);
    EXPECT_EQ(binary.out,
              "TITLE Tool\nAUTHOR Us\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 120\nKEY 1 SHARPS\nSHOWN_MEASURES 2\n"
              "# 3 objects\nNOTE 67 0 16 0\nCHORD 43+50 1 32 0\nREST RIGHT 16 16\n");
}

TEST_F(SongTool, ASongThatDoesNotReadOrCheckLeavesEveryFileAlone)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("s.kvs"), "old song");
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"bad duration", "NOTE 60 0 5 0\n", "Error read file " + folder.Path("s.msc") +
                                                ":\n Error read text after 0 object at line 1:\n Uknown accord duratin = 5\n"},
        {"too many measures", "NOTE 60 0 16 16384\n", "The tact number exceeds the maximal allowed number\n"},
        {"nothing to play", "TITLE Empty\n", "Empty staff object list to read MIDI events\n"},
    };
    for (const Case& c : cases) {
        TempFolder::Write(folder.Path("s.msc"), c.text);
        Result result = RunTool(folder, {"convert", folder.Path("s.msc")});
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_EQ(result.err, c.error) << c.what;
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"s.kvs", "s.msc"})) << c.what;
        EXPECT_EQ(TempFolder::Read(folder.Path("s.kvs")), "old song") << c.what;
    }
}

TEST_F(SongTool, AMIDIFileThatCannotBeWrittenLeavesTheBinarySongAlone)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("s.msc"), kSong);
    TempFolder::Write(folder.Path("s.kvs"), "old song");
    std::filesystem::create_directory(folder.Path("s.mid"));
    Result result = RunTool(folder, {"convert", folder.Path("s.msc")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error to open MIDI file " + folder.Path("s.mid") + " for writing \n");
    EXPECT_EQ(TempFolder::Read(folder.Path("s.kvs")), "old song");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"s.kvs", "s.mid", "s.msc"}));
}

TEST_F(SongTool, MidiExportsABinarySong)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("s.msc"), kSong);
    ASSERT_EQ(RunTool(folder, {"convert", folder.Path("s.msc")}).status, 0);
    std::string converted = TempFolder::Read(folder.Path("s.mid"));
    Result result = RunTool(folder, {"midi", folder.Path("s.kvs"), folder.Path("out.mid")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TempFolder::Read(folder.Path("out.mid")), converted);
}

TEST_F(SongTool, BrokenInputsEndInAnErrorNeverInASignal)
{
    TempFolder folder;
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 251);
    TempFolder::Write(folder.Path("garbage.kvs"), garbage);
    TempFolder::Write(folder.Path("cut.kvs"), SongBytes().Header().Note(60, 16, 0).Cut(3));
    TempFolder::Write(folder.Path("song.txt"), kSong);
    struct Case {
        std::vector<std::string> arguments;
        std::string errorStart;
    } cases[] = {
        {{"info", folder.Path("garbage.kvs")}, "Error read file " + folder.Path("garbage.kvs") + ":\n "},
        {{"midi", folder.Path("cut.kvs"), folder.Path("out.mid")},
         "Error read file " + folder.Path("cut.kvs") + ":\n Error read bin after 0 object and time 0-0:\n "
                                                       "Error to read accord location:Error to read unsigned value"},
        {{"info", folder.Path("missing.kvs")}, "Error read file " + folder.Path("missing.kvs") + ":\n Error to open music file"},
        {{"info", folder.Path("song.txt")}, "Unknown song file type"},
        {{"convert", folder.Path("song.txt")}, "convert needs a text song ending in .msc"},
        {{"info"}, "usage: clavorune-song info SONG.kvs|SONG.msc"},
        {{"play", "x"}, "clavorune-song: unknown command play"},
        {{}, "usage:"},
    };
    for (const Case& c : cases) {
        Result result = RunTool(folder, c.arguments);
        EXPECT_FALSE(result.signalled);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(result.err.substr(0, c.errorStart.size()), c.errorStart);
        EXPECT_FALSE(std::filesystem::exists(folder.Path("out.mid")));
    }
}

TEST_F(SongTool, ImportWritesABinarySongAndInfoTellsWhatTheImportMakesOfAFile)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("s.msc"), kSong);
    ASSERT_EQ(RunTool(folder, {"convert", folder.Path("s.msc")}).status, 0);
    Result info = RunTool(folder, {"info", folder.Path("s.mid")});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out,
              "format 0, 1 track, 496 ticks per quarter note\n"
              "track 1 channel 1 \"Right Hand\": 1 note, right hand (by its name)\n"
              "track 1 channel 2 \"Left Hand\": 2 notes, left hand (by its name)\n"
              "tempo: 121.0 beats of a quarter note per minute (496000 microseconds a quarter), 31 ms per unit\n"
              "time signature: 4/4 (4 beats of 16 units)\n"
              "key: 1 sharp (G major), from the file\n"
              "grid: sixteenths (2 beats)\n"
              "notes: 3 kept\n"
              "measures: 1\n"
              "title: Tool\n"
              "author: Us\n");

    Result imported = RunTool(folder, {"import", folder.Path("s.mid"), folder.Path("back.kvs"), "--title", "Back"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(RunTool(folder, {"info", folder.Path("back.kvs")}).out,
              "TITLE Back\nAUTHOR Us\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 120\nKEY 1 SHARPS\nSHOWN_MEASURES 2\n"
              "# 5 objects\nNOTE 67 0 16 0\nREST RIGHT 16 16\nREST RIGHT 32 32\nCHORD 43+50 3 32 0\nREST LEFT 32 32\n");
    // A MIDI file is a song for the other commands too.
    EXPECT_EQ(RunTool(folder, {"midi", folder.Path("s.mid"), folder.Path("again.mid")}).status, 0);
}

TEST_F(SongTool, ABrokenMIDIFileOrScoreOrBadOptionsWriteNothing)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("s.msc"), kSong);
    const std::string score = folder.Path("s.musicxml");
    TempFolder::Write(score, "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"/></part-list>"
                             "<part id=\"P1\"><measure><attributes><divisions>1</divisions></attributes><note><pitch>"
                             "<step>C</step><octave>4</octave></pitch><duration>4</duration></note></measure></part>"
                             "</score-partwise>");
    TempFolder::Write(folder.Path("cut.xml"), "<?xml version=\"1.0\"?><score-partwise><part><measure>");
    ASSERT_EQ(RunTool(folder, {"convert", folder.Path("s.msc")}).status, 0);
    const std::string good = TempFolder::Read(folder.Path("s.mid"));
    TempFolder::Write(folder.Path("cut.mid"), good.substr(0, good.size() - 5));
    TempFolder::Write(folder.Path("out.kvs"), "old song");
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"import", folder.Path("cut.mid"), folder.Path("out.kvs")},
         "Error read MIDI file " + folder.Path("cut.mid") + ":\n at offset 18: chunk length"},
        {{"import", folder.Path("s.mid"), folder.Path("out.kvs"), "--hands", "feet"}, "--hands feet: use auto"},
        {{"import", folder.Path("s.mid"), folder.Path("out.kvs"), "--tracks", "2"},
         "Error import MIDI file " + folder.Path("s.mid") + ":\n --tracks: the file has 1 track, there is no track 2"},
        {{"import", folder.Path("s.mid"), folder.Path("out.kvs"), "--title"}, "import: unknown option or option "
                                                                              "without a value: --title"},
        {{"import", folder.Path("s.mid"), folder.Path("out.mid")}, "import writes a binary song ending in .kvs"},
        {{"info", folder.Path("cut.mid")}, "Error read MIDI file "},
        {{"import", folder.Path("cut.xml"), folder.Path("out.kvs")},
         "Error import MusicXML file " + folder.Path("cut.xml") + ":\n not well-formed XML at line 1"},
        {{"import", score, folder.Path("out.kvs"), "--parts", "2"},
         "Error import MusicXML file " + score + ":\n --parts: the score has 1 part, there is no part 2"},
        {{"import", score, folder.Path("out.kvs"), "--parts", "x"}, "--parts x: a list of part numbers"},
        {{"import", score, folder.Path("out.kvs"), "--tracks", "1"},
         "import: unknown option or option without a value: --tracks"},
        {{"info", folder.Path("cut.xml")}, "Error import MusicXML file "},
        {{"check", folder.Path("cut.xml")}, "Error import MusicXML file "},
    };
    for (const Case& c : cases) {
        Result result = RunTool(folder, c.arguments);
        EXPECT_FALSE(result.signalled);
        EXPECT_EQ(result.status, 1) << c.error;
        EXPECT_EQ(result.err.substr(0, c.error.size()), c.error);
        EXPECT_EQ(TempFolder::Read(folder.Path("out.kvs")), "old song");
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"cut.mid", "cut.xml", "out.kvs", "s.kvs", "s.mid",
                                                               "s.msc", "s.musicxml"}));
    }
}

TEST_F(SongTool, AMusicXMLScoreIsImportedAndIsASongForEveryCommand)
{
    const char* root = std::getenv("CLAVORUNE_SOURCE_DIR");
    if (!root) GTEST_SKIP() << "CLAVORUNE_SOURCE_DIR is not set (run the tests through ctest)";
    TempFolder folder;
    const std::string score = folder.Path("waltz.musicxml");
    TempFolder::Write(score, TempFolder::Read(std::string(root) + "/tests/midi/musicxml/scores/Little Waltz.musicxml"));
    Result imported = RunTool(folder, {"import", score, folder.Path("waltz.kvs"), "--parts", "1", "--title", "Mine"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    const std::string song = RunTool(folder, {"info", folder.Path("waltz.kvs")}).out;
    EXPECT_EQ(song.substr(0, song.find("SHOWN_MEASURES")),
              "TITLE Mine\nAUTHOR Mira Holm\nBEATS_PER_MEASURE 3\nBEAT 16\nTEMPO 96\nKEY 1 SHARPS\n");
    Result info = RunTool(folder, {"info", score});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "MusicXML score-partwise 4.0, 1 part");
    EXPECT_NE(info.out.find("\nnot in the score: 1 articulation,"), std::string::npos) << info.out;
    Result check = RunTool(folder, {"check", score});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(RunTool(folder, {"midi", score, folder.Path("waltz.mid")}).status, 0);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"waltz.kvs", "waltz.mid", "waltz.musicxml"}));
}

}  // namespace
