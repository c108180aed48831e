// Text songs in the piano game through the scripted driver: the library of
// text songs (key G), a song converted into the binary song and the MIDI
// file beside it and played, and conversions that fail without touching
// what is on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/PlayAlong.h"
#include "common/ScriptRun.h"
#include "common/ScriptSession.h"

namespace fs = std::filesystem;

namespace {

const char* kScale =
    "TITLE Little Scale\nAUTHOR Tests\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 100\n"
    "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 16 32\nNOTE 65 0 16 48\nCHORD 48+55 1 64 0\n";
const char* kSecondScale =
    "TITLE Second Scale\nAUTHOR Tests\nBEATS_PER_MEASURE 3\nBEAT 16\nTEMPO 80\n"
    "NOTE 67 0 16 0\nNOTE 65 0 16 16\nNOTE 64 0 16 32\n";

class ScriptTextSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
        mStage = stage;
        mWork = mFolder.Path() / "work";
        mBook = mWork / "Songs/Mine";
        fs::create_directories(mBook);
        fs::create_directory_symlink(mStage / "Data", mWork / "Data");
    }

    BG_ScriptSession& Start()
    {
        mSession = std::make_unique<BG_ScriptSession>(
            mRunner.ConfigFolder(), std::vector<std::string>{"--size", "320x180", "--frame-ms", "20"}, mWork);
        return *mSession;
    }
    // G, then Enter on the book (when the browser opens on the book page)
    // and on the song; answers the report after it.
    nlohmann::json ChooseTextSong(BG_ScriptSession& session, bool onTheBookPage = true)
    {
        session.Send("press G");
        if (onTheBookPage) {
            session.Send("press Return");
        }
        session.Send("press Return");
        session.Send("frames 3");
        return session.State();
    }
    // The report shows exactly one box, with that caption and a text that
    // holds reason.
    static void ExpectOneBox(const nlohmann::json& state, const std::string& caption, const std::string& reason)
    {
        const nlohmann::json& boxes = state["boxes"];
        ASSERT_EQ(boxes.size(), 1u) << boxes;
        EXPECT_EQ(boxes[0]["caption"], caption);
        EXPECT_NE(boxes[0]["text"].get<std::string>().find(reason), std::string::npos) << boxes[0]["text"];
        EXPECT_TRUE(state["due"].empty()) << "an empty staff";
    }
    // The text song's files in the book.
    fs::path File(const char* extension) const { return mBook / (std::string("Scale.") + extension); }

    // The song tool's conversion of text in a folder of its own: the files
    // the game's conversion must match byte for byte.
    std::pair<std::string, std::string> ToolConversion(const std::string& text)
    {
        const fs::path folder = mToolFolder.Path() / std::to_string(mToolRuns++);
        fs::create_directories(folder);
        TempFolder::Write(folder / "Scale.msc", text);
        const std::string command = BG_ScriptRunner::Quote(mStage / "clavorune-song") + " convert " +
                                    BG_ScriptRunner::Quote(folder / "Scale.msc") + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return {TempFolder::Read(folder / "Scale.kvs"), TempFolder::Read(folder / "Scale.mid")};
    }

    fs::path mStage;
    TempFolder mFolder;
    TempFolder mToolFolder;
    int mToolRuns = 0;
    fs::path mWork;
    fs::path mBook;
    BG_ScriptRunner mRunner;
    std::unique_ptr<BG_ScriptSession> mSession;
};

// The notes of a MIDI file as mido reads them, one "note_on" line each.
std::string NoteOnsOf(const fs::path& midi)
{
    const char* root = std::getenv("CLAVORUNE_SOURCE_DIR");
    if (root == nullptr) {
        return "CLAVORUNE_SOURCE_DIR is not set";
    }
    const fs::path out = midi.string() + ".txt";
    const std::string command = "/usr/bin/python3 " + BG_ScriptRunner::Quote(fs::path(root) / "tests/midi/dump_midi.py") +
                                " " + BG_ScriptRunner::Quote(midi) + " > " + BG_ScriptRunner::Quote(out) + " 2>&1";
    const int status = std::system(command.c_str());
    std::string dump = TempFolder::Read(out);
    fs::remove(out);
    if (status != 0) {
        return "mido failed: " + dump;
    }
    std::string notes;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" note_on ") != std::string::npos) {
            notes += line.substr(line.find(" note_on ") + 1) + "\n";
        }
    }
    return notes;
}

TEST_F(ScriptTextSong, GOpensTheTextLibraryAndEnterConvertsTheSongAndPlaysIt)
{
    TempFolder::Write(File("msc"), kScale);
    BG_ScriptSession& session = Start();
    session.Send("press G");
    nlohmann::json state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["library"].get<bool>());
    EXPECT_EQ(state["captions"], nlohmann::json::parse(R"(["  ... "])")) << "text songs have no header to show";

    session.Send("press Return");  // the book
    session.Send("press Return");  // the song
    state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["boxes"].empty()) << state["boxes"];
    EXPECT_FALSE(state["library"].get<bool>());
    EXPECT_EQ(state["book"], "Mine");
    EXPECT_EQ(state["song"], "Little Scale");
    EXPECT_EQ(state["total"], "6");
    state = BG_PlayPerfectly(session, state, 20000);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["finished"].get<bool>()) << state.dump();
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(state["right"], state["total"]);

    // The binary library lists the new song once: its MIDI file is no song
    // of its own.
    session.Send("press F");
    state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_EQ(state["captions"], nlohmann::json::parse(R"(["Tests  ... Little Scale"])"));
    EXPECT_EQ(session.Finish(), 0) << session.Errors();

    // What was played at the next start is the converted song.
    BG_ScriptResult next = mRunner.Run("state\n", "", false, mWork);
    ASSERT_EQ(next.mStatus, 0) << next.mErrors;
    EXPECT_EQ(next.mStates.at(0)["song"], "Little Scale");

    EXPECT_EQ(NoteOnsOf(File("mid")),
              "note_on 0 60 64\nnote_on 1 48 64\nnote_on 1 55 64\nnote_on 0 62 64\nnote_on 0 64 64\nnote_on 0 65 64\n");
}

TEST_F(ScriptTextSong, ALearnersTextSongIsConvertedBesideItselfInTheLearnersFolder)
{
    // The shipped book of the same name stays as it is (read-only when
    // installed); the learner's book gets the converted files.
    const fs::path learnerBook = mRunner.ConfigFolder() / "data/Tarnwickhold/Clavorune/Songs/Mine";
    TempFolder::Write(learnerBook / "Scale.msc", kScale);
    BG_ScriptSession& session = Start();
    const nlohmann::json state = ChooseTextSong(session);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["boxes"].empty()) << state["boxes"];
    EXPECT_EQ(state["book"], "Mine");
    EXPECT_EQ(state["song"], "Little Scale");
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
    EXPECT_EQ(TempFolder::Names(learnerBook), (std::set<std::string>{"Scale.kvs", "Scale.mid", "Scale.msc"}));
    EXPECT_TRUE(TempFolder::Names(mBook).empty()) << "nothing is written into the shipped book";
}

TEST_F(ScriptTextSong, ConvertingTwiceReplacesBothFilesWithTheSongToolsConversion)
{
    TempFolder::Write(File("msc"), kScale);
    BG_ScriptSession& session = Start();
    nlohmann::json state = ChooseTextSong(session);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_EQ(state["song"], "Little Scale");
    const auto first = ToolConversion(kScale);
    EXPECT_TRUE(TempFolder::Read(File("kvs")) == first.first) << "the binary song as the song tool writes it";
    EXPECT_TRUE(TempFolder::Read(File("mid")) == first.second) << "the MIDI file as the song tool writes it";

    TempFolder::Write(File("msc"), kSecondScale);
    // The browser opens again where it was: on the song.
    state = ChooseTextSong(session, false);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["boxes"].empty()) << state["boxes"];
    EXPECT_EQ(state["song"], "Second Scale");
    EXPECT_EQ(state["total"], "3");
    const auto second = ToolConversion(kSecondScale);
    EXPECT_NE(second.first, first.first);
    EXPECT_TRUE(TempFolder::Read(File("kvs")) == second.first);
    EXPECT_TRUE(TempFolder::Read(File("mid")) == second.second);
    EXPECT_EQ(TempFolder::Names(mBook), (std::set<std::string>{"Scale.kvs", "Scale.mid", "Scale.msc"}))
        << "no temporary file is left";
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

struct BrokenTextSong {
    const char* mName;
    const char* mText;
    const char* mCaption;
    const char* mReason;  // a part of the box's text
};

void PrintTo(const BrokenTextSong& song, std::ostream* out)
{
    *out << song.mName;
}

class ScriptBrokenTextSong : public ScriptTextSong, public ::testing::WithParamInterface<BrokenTextSong> {};

TEST_P(ScriptBrokenTextSong, ShowsItsBoxLeavesTheEarlierFilesAndTheGamePlaysOn)
{
    // An earlier conversion of the song is on disk.
    const auto earlier = ToolConversion(kScale);
    TempFolder::Write(File("kvs"), earlier.first);
    TempFolder::Write(File("mid"), earlier.second);
    TempFolder::Write(File("msc"), GetParam().mText);

    BG_ScriptSession& session = Start();
    nlohmann::json state = ChooseTextSong(session);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    ExpectOneBox(state, GetParam().mCaption, GetParam().mReason);
    EXPECT_FALSE(state["library"].get<bool>());
    EXPECT_EQ(state["total"], "0");
    EXPECT_TRUE(TempFolder::Read(File("kvs")) == earlier.first) << "the binary song is untouched";
    EXPECT_TRUE(TempFolder::Read(File("mid")) == earlier.second) << "the MIDI file is untouched";
    EXPECT_EQ(TempFolder::Names(mBook), (std::set<std::string>{"Scale.kvs", "Scale.mid", "Scale.msc"}));

    // F, the book, the first song: the game plays on.
    session.Send("press F");
    session.Send("press Return");
    session.Send("press Return");
    state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["boxes"].empty()) << state["boxes"];
    EXPECT_FALSE(state["due"].empty()) << state.dump();
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

// --song opens a text song as it is, read by the text reader and not taken
// for a binary song; nothing is converted or written beside it.
TEST_F(ScriptTextSong, TheDriversSongOptionOpensATextSongWithoutConvertingIt)
{
    TempFolder::Write(File("msc"), kScale);
    BG_ScriptSession session(mRunner.ConfigFolder(),
                             {"--size", "320x180", "--frame-ms", "20", "--song", File("msc").string()}, mWork);
    nlohmann::json state = session.State();
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["boxes"].empty()) << state["boxes"];
    EXPECT_EQ(state["song"], "Little Scale");
    EXPECT_EQ(state["total"], "6");
    state = BG_PlayPerfectly(session, state, 2000);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_EQ(state["finished"], true);
    EXPECT_EQ(state["right"], "6");
    EXPECT_EQ(state["failures"], 0);
    EXPECT_EQ(TempFolder::Names(mBook), (std::set<std::string>{"Scale.msc"}));
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

INSTANTIATE_TEST_SUITE_P(
    Songs, ScriptBrokenTextSong,
    ::testing::Values(
        BrokenTextSong{"SyntaxError", "TITLE Broken\nAUTHOR Tests\nNOTE 60 0 16 0\nNOTE 62 0 16 16 x\n",
                       "ERROR READ TEXT MUSIC FILE", "line 4"},
        // Read and laid out, but nothing to write into a MIDI file: the
        // binary song prepared before it is not published either.
        BrokenTextSong{"NothingInIt", "", "ERROR WRITE MIDI FILE", "Empty staff object list"},
        // Read, but the score cannot be timed.
        BrokenTextSong{"RestBeyondTheSong", "TITLE Far\nNOTE 60 0 16 0\nREST LEFT 16 1000000000\n",
                       "ERROR DEPLOY A SONG", "ends beyond the longest song time"},
        // Read and timed, but a rest without a picture: one longer than
        // its triplet is not written as rests that have one.
        BrokenTextSong{"RestWithoutAPicture",
                       "TITLE Odd\nNOTE 60 0 16 0\nTRIPLET LEFT UP 3 24 30 ARC 16 16\nREST LEFT 25 0\n"
                       "TRIPLET_END LEFT\n",
                       "ERROR DEPLOY A SONG", "Rest of unknown duration 25"}),
    [](const ::testing::TestParamInfo<BrokenTextSong>& info) { return std::string(info.param.mName); });

// Makes a folder unwritable for the test's time. Root writes into a folder
// without write permission, so for root the folder is made immutable.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const fs::path& folder) : mFolder(folder)
    {
        if (geteuid() == 0) {
            mImmutable = std::system(("chattr +i " + BG_ScriptRunner::Quote(folder) + " 2>/dev/null").c_str()) == 0;
            mLocked = mImmutable;
        } else {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            mLocked = true;
        }
    }
    ~UnwritableFolder() { Unlock(); }
    bool Locked() const { return mLocked; }
    void Unlock()
    {
        if (mImmutable) {
            std::system(("chattr -i " + BG_ScriptRunner::Quote(mFolder)).c_str());
        } else if (mLocked) {
            fs::permissions(mFolder, fs::perms::owner_all);
        }
        mImmutable = mLocked = false;
    }

private:
    fs::path mFolder;
    bool mImmutable = false;
    bool mLocked = false;
};

TEST_F(ScriptTextSong, AFolderThatCannotBeWrittenShowsOneWriteErrorAndNoMIDIFileAppears)
{
    TempFolder::Write(File("msc"), kScale);
    UnwritableFolder lock(mBook);
    if (!lock.Locked()) {
        GTEST_SKIP() << "the folder cannot be made unwritable here (chattr +i failed)";
    }
    BG_ScriptSession& session = Start();
    nlohmann::json state = ChooseTextSong(session);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    ExpectOneBox(state, "ERROR WRITE MUSIC FILE", "Scale.kvs");
    EXPECT_EQ(TempFolder::Names(mBook), (std::set<std::string>{"Scale.msc"}));

    // Once the folder can be written, choosing the song again converts it.
    lock.Unlock();
    state = ChooseTextSong(session, false);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    EXPECT_TRUE(state["boxes"].empty()) << state["boxes"];
    EXPECT_EQ(state["song"], "Little Scale");
    EXPECT_EQ(TempFolder::Names(mBook), (std::set<std::string>{"Scale.kvs", "Scale.mid", "Scale.msc"}));
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

// Both files are prepared, but the binary song cannot be put in place: the
// MIDI file prepared with it is not put in place either.
TEST_F(ScriptTextSong, AFolderWhereTheBinarySongShouldBeStaysAndNoMIDIFileAppears)
{
    TempFolder::Write(File("msc"), kScale);
    fs::create_directory(File("kvs"));
    BG_ScriptSession& session = Start();
    nlohmann::json state = ChooseTextSong(session);
    ASSERT_TRUE(state.is_object()) << session.Errors();
    ExpectOneBox(state, "ERROR WRITE MUSIC FILE", "Scale.kvs");
    EXPECT_TRUE(fs::is_directory(File("kvs")));
    EXPECT_EQ(TempFolder::Names(mBook), (std::set<std::string>{"Scale.kvs", "Scale.msc"}))
        << "no MIDI file and no temporary file";
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

}  // namespace
