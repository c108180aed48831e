// The end panel through the scripted driver: what it says after a play, the
// best with the same hands, and its keys (Home plays again, Enter opens the
// next song of the book, F the library).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/PlayAlong.h"
#include "common/ScriptRun.h"
#include "common/ScriptSession.h"
#include "common/ScriptWorkFolder.h"
#include "common/TempFolder.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

// Two quarters for the right hand over a half note for the left: three
// notes with both hands, two with the right hand.
const char* const kFirstSong =
    "TITLE First Song\nAUTHOR Test\nBEATS_PER_MEASURE 2\nBEAT 16\nTEMPO 120\nKEY 0\n"
    "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 48 1 32 0\n";
const char* const kSecondSong =
    "TITLE Second Song\nAUTHOR Test\nBEATS_PER_MEASURE 2\nBEAT 16\nTEMPO 120\nKEY 0\n"
    "NOTE 64 0 16 0\nNOTE 65 0 16 16\n";

class EndPanelScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        mWork = mFolder.Path() / "work";
        BG_MakeScriptWorkFolder(mWork, kFirstSong);
        BG_StaffObjectArray score;
        BG_TextStaffObjectFile().ReadText("second.msc", kSecondSong, score);
        BG_BinStaffObjectFile().Write((mWork / "Songs/Book/second.kvs").string(), score);
    }

    // The first song of the book, opened from the library.
    std::unique_ptr<BG_ScriptSession> OpenFirstSong()
    {
        auto session = std::make_unique<BG_ScriptSession>(mRunner.ConfigFolder(),
                                                          std::vector<std::string>{"--frame-ms", "8"}, mWork);
        for (const char* command : {"press F", "press Return", "press Return"}) {
            session->Send(command);
        }
        return session;
    }

    static nlohmann::json Played(BG_ScriptSession& session, const std::string& command)
    {
        session.Send(command);
        const nlohmann::json start = session.State();
        if (!start.is_object() || !start["panel"].is_null()) {
            ADD_FAILURE() << "no panel while playing: " << start.dump();
            return nullptr;
        }
        return BG_PlayPerfectly(session, start, 5000);
    }

    // A browser's note up to what follows the best (the trouble bars).
    static std::string Best(const nlohmann::json& note)
    {
        const std::string text = note;
        return text.substr(0, text.find("   "));
    }

    // The line under the counts names the bars that cost most.
    static nlohmann::json Panel(unsigned right, unsigned total, unsigned failures, unsigned accuracy,
                                const char* best, bool newBest, const char* bars = "No trouble in any bar")
    {
        return {{"right", right},         {"total", total},        {"failures", failures},
                {"accuracy", accuracy},   {"best", best},          {"new_best", newBest},
                {"lines", nlohmann::json::array({bars})}};
    }

    TempFolder mFolder;
    std::filesystem::path mWork;
    BG_ScriptRunner mRunner;
};

TEST_F(EndPanelScript, ThePanelSaysHowItWentAndItsKeysGoOnFromThere)
{
    auto session = OpenFirstSong();
    nlohmann::json end = Played(*session, "press P");
    ASSERT_TRUE(end.is_object()) << session->Errors();
    ASSERT_EQ(end["song"], "First Song");
    ASSERT_EQ(end["finished"], true);
    EXPECT_EQ(end["panel"], Panel(3, 3, 0, 100, "3/3 both hands at 100%", true));

    session->Send("press Return");
    nlohmann::json next = session->State();
    EXPECT_EQ(next["song"], "Second Song") << "Enter: the next song of the book";
    EXPECT_EQ(next["book"], "Book");
    EXPECT_TRUE(next["panel"].is_null());
    EXPECT_EQ(next["finished"], false);

    end = BG_PlayPerfectly(*session, next, 5000);
    ASSERT_EQ(end["finished"], true);
    EXPECT_EQ(end["panel"], Panel(2, 2, 0, 100, "2/2 both hands at 100%", true));
    session->Send("press Return");
    next = session->State();
    EXPECT_EQ(next["song"], "Second Song") << "the book's last song has no next";
    EXPECT_FALSE(next["panel"].is_null());

    end = Played(*session, "press Home");
    ASSERT_TRUE(end.is_object()) << session->Errors();
    EXPECT_EQ(end["panel"], Panel(2, 2, 0, 100, "2/2 both hands at 100%", false)) << "as good is no new best";

    session->Send("press F");
    EXPECT_EQ(session->State()["library"], true);
    EXPECT_EQ(session->Finish(), 0) << session->Errors();
}

TEST_F(EndPanelScript, AOneHandPlayHasItsOwnBestAndTheBrowserNamesTheHands)
{
    auto session = OpenFirstSong();
    // A wrong key before the first note: one failure, the first note no result.
    session->Send("press R");
    session->Send("on 30");
    session->Send("frames 2");
    session->Send("off 30");
    nlohmann::json end = BG_PlayPerfectly(*session, session->State(), 5000);
    ASSERT_EQ(end["finished"], true) << session->Errors();
    EXPECT_EQ(end["panel"], Panel(1, 2, 1, 50, "1/2 right hand at 100%", true, "Costliest bar: 1 (1 wrong key)"));
    session->Send("press F");
    EXPECT_EQ(Best(session->State()["notes"][0]), "best 1/2 right hand at 100%");
    session->Send("press Esc");

    end = Played(*session, "press P");
    ASSERT_EQ(end["finished"], true) << session->Errors();
    EXPECT_EQ(end["panel"], Panel(3, 3, 0, 100, "3/3 both hands at 100%", true))
        << "a one-hand play is no best of both hands";
    end = Played(*session, "press R");
    EXPECT_EQ(end["panel"], Panel(2, 2, 0, 100, "2/2 right hand at 100%", true));
    session->Send("press F");
    EXPECT_EQ(Best(session->State()["notes"][0]), "best 3/3 both hands at 100%")
        << "the browser shows the best with both hands before one hand's";
    EXPECT_EQ(session->Finish(), 0) << session->Errors();
}

}  // namespace
