// clavorune-song as a user runs it: exit status, output, and which files
// it creates or leaves alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "songfile/SongBytes.h"
#include "common/TempFolder.h"

namespace {

struct Result {
    int status = -1;
    bool signalled = false;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class SongTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!getenv("CLAVORUNE_STAGE_DIR")) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    }
};

Result RunTool(const TempFolder& folder, const std::vector<std::string>& arguments)
{
    std::string command = Quote(std::string(getenv("CLAVORUNE_STAGE_DIR")) + "/clavorune-song");
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    command += " >" + Quote(folder.Path(".out")) + " 2>" + Quote(folder.Path(".err"));
    int raw = system(command.c_str());
    Result result;
    // The shell reports a child killed by a signal as 128 + the signal.
    result.signalled = WIFSIGNALED(raw) || (WIFEXITED(raw) && WEXITSTATUS(raw) > 128);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = TempFolder::Read(folder.Path(".out"));
    result.err = TempFolder::Read(folder.Path(".err"));
    std::filesystem::remove(folder.Path(".out"));
    std::filesystem::remove(folder.Path(".err"));
    return result;
}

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

}  // namespace
