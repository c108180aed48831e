// The piano game played through its real classes: start, judging, hands,
// levels, moving through the song, the layout, and the closing step.
#include <cmath>
#include <cstdlib>

#include "game/PianoGameHost.h"
#include "midi/MIDIFile.h"
#include "songfile/SongBytes.h"
#include "tools/snapshot/PngFile.h"

namespace {

constexpr u32 kC4 = 60;
constexpr u32 kD4 = 62;
constexpr u32 kE4 = 64;

// Quarter notes at 60 beats a minute: 1000 ms each. A note of one beat
// counts as passed as soon as it is due; a longer one once its last beat
// has begun.
const char* const kThreeQuarters =
    "TITLE Three Quarters\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
    "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 16 32\n";
const char* const kHalfAndQuarter =
    "TITLE Half And Quarter\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
    "NOTE 60 0 32 0\nNOTE 62 0 16 32\n";

// A song of that title; a C4 and a D4 unless told otherwise.
std::string Titled(const std::string& title, const char* body = "NOTE 60 0 16 0\nNOTE 62 0 16 16\n")
{
    return "TITLE " + title + "\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n" + body;
}

class PianoGame : public PianoGameHost {
protected:
    // Writes the frame as a picture when PIANO_GAME_PICTURES names a folder.
    void Picture(const std::string& name)
    {
        const std::vector<u8> pixels = Pixels();
        if (const char* folder = std::getenv("PIANO_GAME_PICTURES")) {
            BG_WritePng(std::string(folder) + "/" + name + ".png", kWidth, kHeight, pixels);
        }
        // Something of the song is drawn: the page is not one colour.
        const u8* first = &pixels[(kHeight / 2 * kWidth + kWidth / 2) * 4];
        bool varied = false;
        for (std::size_t i = 0; i + 4 <= pixels.size() && !varied; i += 4) {
            varied = pixels[i] != first[0] || pixels[i + 1] != first[1] || pixels[i + 2] != first[2];
        }
        EXPECT_TRUE(varied) << name << " is blank";
    }
};

TEST_F(PianoGame, FirstStartOpensTheBuiltInSongAtLevelOneWithBothHands)
{
    BG_ZuveDiradGame& game = Start();
    EXPECT_EQ(game.SongTitle(), "French Song Demo");
    EXPECT_EQ(game.mView.mTitleLabel, "French Song Demo");
    EXPECT_EQ(game.mLevel, 0u);
    EXPECT_EQ(game.HandMode(), 3u);
    EXPECT_EQ(game.TotalText(), std::to_string(game.mStaffObjectArray.mPlayableNotes));
    EXPECT_GT(game.mStaffObjectArray.mPlayableNotes, 0u);
    EXPECT_TRUE(mMIDI.Boxes().empty());
    for (u32 level = 0; level < 6; ++level) {
        Press('1' + level);
        EXPECT_EQ(game.mLevel, level);
        Run(1500);
        Picture("level" + std::to_string(level + 1));
    }
}

}  // namespace

namespace {

class PianoJudging : public PianoGame {
protected:
    BG_ZuveDiradGame& StartWith(const char* text, const std::string& name = "song")
    {
        BG_ZuveDiradGame& game = Start();
        EXPECT_EQ(game.OpenSong(Song(name, text)), 1u);
        Frame();
        return game;
    }
    bool WaitsAt(u32 pitch)
    {
        return RunUntil([&] { return Due(pitch) != nullptr && mGame->ScoreStopped() == 1; });
    }
    // Frames until the due note of pitch has passed its hold point.
    bool PastHold(u32 pitch)
    {
        return RunUntil([&] {
            const BG_MusicNote* note = Due(pitch);
            return note != nullptr && note->mPosition > note->mHoldPosition;
        });
    }
};

TEST_F(PianoJudging, ANoteRunsWhileHeldWaitsAfterAnEarlyReleaseAndCountsWhenReleasedAfterItsHoldPoint)
{
    BG_ZuveDiradGame& game = StartWith(kHalfAndQuarter);
    ASSERT_TRUE(WaitsAt(kC4));
    const u32 waitingAt = game.ScoreTime();
    Run(500);
    EXPECT_EQ(game.ScoreTime(), waitingAt) << "the score waits for the key";

    On(kC4);
    Frame(3);
    EXPECT_EQ(game.ScoreStopped(), 0u);
    EXPECT_GT(game.ScoreTime(), waitingAt);
    ASSERT_NE(Due(kC4), nullptr);
    ASSERT_LT(Due(kC4)->mPosition, Due(kC4)->mHoldPosition);
    Off(kC4);
    Frame(2);
    EXPECT_EQ(game.ScoreStopped(), 1u) << "released before the hold point";
    EXPECT_EQ(game.mView.mUps.mVisible, 1) << "ups";
    Picture("ups");
    EXPECT_EQ(game.RightText(), "0");

    On(kC4);
    ASSERT_TRUE(PastHold(kC4));
    Off(kC4);
    Frame(2);
    EXPECT_EQ(game.Successes(), 1u);
    EXPECT_EQ(game.RightText(), "1");
    EXPECT_EQ(game.Failures(), 0u);
    EXPECT_TRUE(WaitsAt(kD4)) << "and on to the next note";
    Press('3');
    EXPECT_EQ(game.RightText(), "1") << "a level change keeps the counters";
    EXPECT_NE(Due(kD4), nullptr) << "and the place in the song";
}

TEST_F(PianoJudging, AWrongKeyFailsOnceSoundsAsWrongAndRevealsTheHiddenNoteWhichThenGivesNoResult)
{
    BG_ZuveDiradGame& game = StartWith(kThreeQuarters);
    Press('H');
    ASSERT_TRUE(WaitsAt(kC4));
    EXPECT_EQ(Due(kC4)->mVisible, 0u) << "hidden";
    mMIDI.mOutput.ClearSent();
    On(kE4);
    Frame(3);
    EXPECT_EQ(game.Failures(), 1u) << "one failure per press, not per frame";
    EXPECT_EQ(NotesOn(BG_Keyboard::kFailureChannel), (std::vector<std::pair<u32, u32>>{{kE4, 100}}));
    EXPECT_EQ(Due(kC4)->mFailed, 1u);
    EXPECT_EQ(Due(kC4)->mVisible, 1u) << "revealed";
    EXPECT_EQ(game.ScoreStopped(), 1u) << "nothing moves while a wrong key is held";
    Off(kE4);
    On(kC4);
    ASSERT_TRUE(PastHold(kC4));
    Off(kC4);
    ASSERT_TRUE(WaitsAt(kD4));
    EXPECT_EQ(game.Successes(), 0u) << "a failed note gives no result";
    EXPECT_EQ(game.RightText(), "0");
}

TEST_F(PianoJudging, ARightKeyHeldPastItsNoteStopsTheScoreAtItsLastMillisecondAsALateKey)
{
    BG_ZuveDiradGame& game = StartWith(kThreeQuarters);
    ASSERT_TRUE(WaitsAt(kC4));
    const u32 due = Due(kC4)->mTime;
    const u32 life = Due(kC4)->mLife;
    On(kC4);
    Frame(2);
    ASSERT_EQ(game.ScoreStopped(), 0u);
    ASSERT_TRUE(RunUntil([&] { return game.ScoreStopped() == 1; }, 5000));
    Run(300);
    EXPECT_EQ(game.ScoreTime(), due + life) << "stands where the note ends, still due";
    EXPECT_EQ(Due(kC4)->mPosition, 1.0f);
    EXPECT_EQ(game.mKeyboard.LateKeyDown(kC4), 1u);
    EXPECT_EQ(game.Failures(), 0u);
    Off(kC4);
    Frame(2);
    EXPECT_EQ(game.Successes(), 1u);
    EXPECT_TRUE(WaitsAt(kD4));
}

TEST_F(PianoJudging, ListenModeNeverWaitsAndPlaysEveryNoteAtVelocity79)
{
    BG_ZuveDiradGame& game = StartWith(kThreeQuarters);
    mMIDI.mOutput.ClearSent();
    Press('S');
    EXPECT_EQ(game.HandMode(), 0u);
    ASSERT_TRUE(RunUntil([&] { return game.ScoreFinished() == 1; }, 6000));
    EXPECT_EQ(NotesOn(game.mMusicBox.mChannel),
              (std::vector<std::pair<u32, u32>>{{kC4, 79}, {kD4, 79}, {kE4, 79}}));
    EXPECT_EQ(game.Failures(), 0u);
}

const char* const kTwoHands =
    "TITLE Two Hands\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
    "NOTE 60 0 16 0\nNOTE 48 1 16 0\nNOTE 62 0 16 16\nNOTE 50 1 16 16\n";

TEST_F(PianoJudging, RightHandModePlaysTheLeftHandItselfAndALeftHandKeyIsWrong)
{
    BG_ZuveDiradGame& game = StartWith(kTwoHands);
    Press('R');
    EXPECT_EQ(game.HandMode(), 2u);
    EXPECT_EQ(game.TotalText(), "2");
    mMIDI.mOutput.ClearSent();
    ASSERT_TRUE(WaitsAt(kC4));
    On(48);
    Frame(2);
    EXPECT_EQ(game.Failures(), 1u);
    Off(48);
    Frame();
    EXPECT_TRUE(NotesOn(game.mMusicBox.mChannel).empty()) << "the left hand waits for the right";
    On(kC4);
    Frame(2);
    EXPECT_EQ(NotesOn(game.mMusicBox.mChannel), (std::vector<std::pair<u32, u32>>{{48, 79}}));
    ASSERT_TRUE(PastHold(kC4));
    Off(kC4);
    ASSERT_TRUE(WaitsAt(kD4));
    EXPECT_EQ(game.Successes(), 0u) << "the wrong key failed the expected note";
}

// Two measures with a rest between the notes of the right hand.
const char* const kRests =
    "TITLE Rests\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
    "NOTE 60 0 16 0\nREST RIGHT 48 16\nNOTE 62 0 16 64\n";

TEST_F(PianoJudging, LevelSixJumpsOverRestsToTheNextNote)
{
    BG_ZuveDiradGame& game = StartWith(kRests);
    Press('6');
    EXPECT_EQ(game.mStepMode, 1u);
    ASSERT_TRUE(WaitsAt(kC4));
    On(kC4);
    ASSERT_TRUE(PastHold(kC4));
    Off(kC4);
    // The rests pass in a few frames instead of three seconds.
    EXPECT_TRUE(RunUntil([&] { return Due(kD4) != nullptr; }, 10 * kFrameMs));
    EXPECT_EQ(game.Successes(), 1u);
}

}  // namespace

namespace {

class PianoPlay : public PianoJudging {
protected:
    // One frame of a learner who plays every due note of theirs and lets go
    // of it once it has passed its hold point (a tied note is held on).
    void PlayAlong()
    {
        std::array<bool, 128> wanted{};
        for (const BG_StaffObject* object : mGame->DueList()) {
            if (!object->IsNote()) {
                continue;
            }
            const auto& note = static_cast<const BG_MusicNote&>(*object);
            if (note.mAutomatic == 0 && note.mDone == 0 && (note.mPosition <= note.mHoldPosition || note.mTie != 0)) {
                wanted[note.mNote] = true;
            }
        }
        for (u32 pitch = 0; pitch < 128; ++pitch) {
            if (wanted[pitch] && !mDown[pitch]) {
                On(pitch);
            } else if (!wanted[pitch] && mDown[pitch]) {
                Off(pitch);
            }
            mDown[pitch] = wanted[pitch];
        }
        Frame();
    }
    bool PlayToTheEnd(u32 maxMs = 300000)
    {
        for (u32 t = 0; t < maxMs && mGame->ScoreFinished() == 0; t += mFrameMs) {
            PlayAlong();
        }
        return mGame->ScoreFinished() == 1;
    }
    std::array<bool, 128> mDown{};
};

TEST_F(PianoPlay, APerfectPlayOfTheBuiltInSongInEachHandModeEndsWithEveryNoteRight)
{
    mFrameMs = 40;
    BG_ZuveDiradGame& game = Start();
    for (u32 key : {'P', 'L', 'R'}) {
        Press(key);
        ASSERT_TRUE(RunUntil([&] { PlayAlong(); return game.Successes() >= 12; }, 60000)) << char(key);
        Picture(std::string("playing-") + char(key));
        ASSERT_TRUE(PlayToTheEnd()) << char(key);
        EXPECT_EQ(game.RightText(), game.TotalText()) << char(key);
        EXPECT_GT(game.Successes(), 0u) << char(key);
        EXPECT_EQ(game.Failures(), 0u) << char(key);
        // Only the two result pictures there are: line notes and space notes.
        for (const BG_ResultColumnElement& result : game.mView.mResultColumn.mResults) {
            EXPECT_TRUE(result.mType == 2 || result.mType == 3) << result.mType;
        }
    }
}

// What a song can hold but the pictures have no form for (a rest or a
// flagged note of an odd length, an unknown beam type, a line far above
// every staff) is left out of the frame, in every level; the game goes on.
TEST_F(PianoPlay, ObjectsThePicturesCannotDrawAreLeftOutAndNoFrameFails)
{
    BG_ZuveDiradGame& game = Start();
    u32 rests = 0;
    u32 notes = 0;
    for (const auto& list : game.mStaffObjectArray.mStateLists) {
        for (BG_StaffObject* object : list) {
            if (object->mType == kPauseType) {
                object->mDuration = 5;
                ++rests;
            } else if (object->IsNote()) {
                auto& note = static_cast<BG_MusicNote&>(*object);
                switch (notes++ % 3) {
                case 0:
                    note.mDuration = 5;
                    break;
                case 1:
                    note.mLinkTypesSet = 1;
                    note.mInitialLinkType = 7;
                    note.mFinalLinkType = 5;
                    break;
                default:
                    note.mNote = 127;
                    break;
                }
            }
        }
    }
    ASSERT_GT(rests, 0u);
    ASSERT_GT(notes, 3u);
    for (u32 key : {'1', '2', '3', '4', '5', '6'}) {
        Press(key);
        ASSERT_NO_FATAL_FAILURE(Run(3000)) << char(key);
        ASSERT_NO_FATAL_FAILURE(Press(BG_VK::Down)) << char(key);
        ASSERT_NO_FATAL_FAILURE(Run(1000)) << char(key);
    }
    EXPECT_TRUE(mMIDI.Boxes().empty());
}

// The hands in unison on C4, then C4 struck again at once.
const char* const kUnison =
    "TITLE Unison\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
    "NOTE 60 0 16 0\nNOTE 60 1 16 0\nNOTE 60 0 16 16\nNOTE 62 0 16 32\n";

TEST_F(PianoPlay, OneHeldKeyServesEveryDueNoteOfItsPitch)
{
    BG_ZuveDiradGame& game = StartWith(kUnison);
    EXPECT_EQ(game.TotalText(), "4");
    ASSERT_TRUE(PlayToTheEnd(20000)) << "the song locks when the second note un-takes the key";
    EXPECT_EQ(game.Failures(), 0u);
    EXPECT_EQ(game.RightText(), "4");
}

TEST_F(PianoPlay, AKeyHeldIntoTheNextNoteOfItsPitchIsLetGoWithoutUpsAndStruckAgain)
{
    BG_ZuveDiradGame& game = StartWith(Titled("Repeat", "NOTE 60 0 16 0\nNOTE 60 0 16 16\n").c_str());
    ASSERT_TRUE(WaitsAt(kC4));
    On(kC4);
    Frame(2);
    ASSERT_TRUE(RunUntil([&] { return game.ScoreStopped() == 1; }, 3000)) << "late at the end of the first";
    Frame(3);
    Off(kC4);
    Frame(2);
    EXPECT_EQ(game.mView.mUps.mVisible, 0) << "letting go to strike again is no early release";
    EXPECT_EQ(game.Successes(), 1u);
    EXPECT_EQ(game.ScoreStopped(), 1u) << "the second waits for its key";
    On(kC4);
    Frame(2);
    Off(kC4);
    Frame(2);
    EXPECT_EQ(game.Successes(), 2u);
    EXPECT_EQ(game.Failures(), 0u);
}

TEST_F(PianoPlay, AKeyStillHeldWhenTheSongFinishesHasItsEchoReleased)
{
    BG_ZuveDiradGame& game = StartWith(kThreeQuarters);
    // A key that goes down on the input thread in the frame the song ends.
    On(kC4);
    mMIDI.mOutput.ClearSent();
    game.OnSongFinished();
    bool released = false;
    for (u32 message : mMIDI.mOutput.Sent()) {
        const u32 status = message & 0xFF;
        const u32 pitch = (message >> 8) & 0xFF;
        const u32 velocity = (message >> 16) & 0xFF;
        released |= pitch == kC4 && (status == (0x80 | BG_Keyboard::kKeyChannel) ||
                                     (status == (0x90 | BG_Keyboard::kKeyChannel) && velocity == 0));
    }
    EXPECT_TRUE(released) << "the echoed note would sound on for ever";
    EXPECT_EQ(game.mKeyboard.LiveVelocity(kC4), 0u);
}

}  // namespace

namespace {

class PianoSongs : public PianoPlay {};

TEST_F(PianoSongs, TheClosingStepStoresTheSongLoadedLastAndTheNextStartOpensItAtLevelOneWithBothHands)
{
    Song("first", Titled("First Song").c_str(), "Book A");
    Song("second", Titled("Second Song").c_str(), "Book B");
    BG_ZuveDiradGame& game = Start();
    EXPECT_EQ(game.SongTitle(), "French Song Demo");
    Press('3');
    Press('L');
    Press('F');
    EXPECT_EQ(game.LibraryShown(), 1u);
    Picture("library");
    Press(BG_VK::Down);       // Book B
    Press(BG_VK::Return);     // its songs
    Press(BG_VK::Return);     // its first song
    EXPECT_EQ(game.LibraryShown(), 0u);
    EXPECT_EQ(game.SongTitle(), "Second Song");
    EXPECT_EQ(game.mLevel, 2u) << "the level stays";
    // Browsing without opening does not change what is stored.
    Press('F');
    Press(BG_VK::Up);
    Press(BG_VK::Escape);
    EXPECT_EQ(game.LibraryShown(), 0u);
    Close();
    EXPECT_NE(UserSettings().find("\"Current Book\"=\"Book B\""), std::string::npos) << UserSettings();
    EXPECT_NE(UserSettings().find("\"Current Song\"=\"Second Song\""), std::string::npos) << UserSettings();

    BG_ZuveDiradGame& again = Start();
    EXPECT_EQ(again.SongTitle(), "Second Song");
    EXPECT_EQ(again.mLevel, 0u);
    EXPECT_EQ(again.HandMode(), 3u);
    EXPECT_TRUE(mMIDI.Boxes().empty());
}

TEST_F(PianoSongs, ACorruptSongShowsOneBoxAndAnEmptyStaffAndTheSongBeforeItStaysStored)
{
    Song("good", Titled("Good Song").c_str(), "Book");
    TempFolder::Write(mFolder.Path() / "Songs/Book/zz broken.kvs", "not a song");
    BG_ZuveDiradGame& game = Start();
    Press('F');
    Press(BG_VK::Return);
    Press(BG_VK::Return);
    ASSERT_EQ(game.SongTitle(), "Good Song");
    // The broken file has no readable header, so the browser does not list
    // it; open it as a file chosen from outside the library.
    game.OpenSong((mFolder.Path() / "Songs/Book/zz broken.kvs").string());
    const std::vector<CapturedBox> boxes = mMIDI.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].mCaption, "ERROR READ MUSIC FILE");
    EXPECT_TRUE(game.SongTitle().empty());
    EXPECT_EQ(game.TotalText(), "0");
    // The empty staff plays and draws without an error.
    Frame(20);
    Press('6');
    Frame(5);
    Press('F');
    EXPECT_EQ(game.LibraryShown(), 1u) << "F opens the browser again";
    Press(BG_VK::Escape);
    Close();
    EXPECT_NE(UserSettings().find("\"Current Song\"=\"Good Song\""), std::string::npos) << UserSettings();
}

// A song from the text notation exported as a MIDI file into a book, as a
// learner would drop one there.
std::string MIDISong(const std::filesystem::path& folder, const std::string& name, const std::string& text)
{
    BG_StaffObjectArray score;
    BG_TextStaffObjectFile().ReadText(name + ".msc", text, score);
    score.Rebuild();
    score.ArrangeObjects();
    std::filesystem::create_directories(folder);
    const std::string path = (folder / name).string();
    BG_MIDIFile().WriteScore(path, score);
    return path;
}

TEST_F(PianoSongs, AMIDIFileInABookOpensPlaysAndIsStoredLikeABinarySong)
{
    Song("binary", Titled("Binary Song").c_str(), "Book");
    MIDISong(mFolder.Path() / "Songs/Book", "dropped.MID",
             Titled("Dropped Song", "NOTE 60 0 16 0\nCHORD 48+55 1 32 0\nNOTE 62 0 16 16\nNOTE 64 0 32 32\n"));
    BG_ZuveDiradGame& game = Start();
    Press('F');
    Press(BG_VK::Return);  // the book
    Press(BG_VK::Down);    // "Test  ... Binary Song", then "Test  ... Dropped Song"
    Press(BG_VK::Return);
    ASSERT_EQ(game.SongTitle(), "Dropped Song") << (mMIDI.Boxes().empty() ? "" : mMIDI.Boxes()[0].mText);
    EXPECT_EQ(game.TotalText(), "5");
    ASSERT_TRUE(PlayToTheEnd(20000));
    EXPECT_EQ(game.RightText(), game.TotalText());
    EXPECT_EQ(game.Failures(), 0u);
    Close();
    EXPECT_NE(UserSettings().find("\"Current Song\"=\"Dropped Song\""), std::string::npos) << UserSettings();

    BG_ZuveDiradGame& again = Start();
    EXPECT_EQ(again.SongTitle(), "Dropped Song");
    EXPECT_EQ(again.TotalText(), "5");
    EXPECT_TRUE(mMIDI.Boxes().empty());
}

TEST_F(PianoSongs, AMIDIFileWithNothingToPlayShowsTheReasonInOneBox)
{
    Song("good", Titled("Good Song").c_str(), "Book");
    // A drum track only: it reads, is listed, but has no notes to import.
    const std::string drums = std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14) + "MTrk" +
                              std::string("\0\0\0\x0C\0\x99\x24\x40\x60\x89\x24\0\0\xFF\x2F\0", 16);
    TempFolder::Write(mFolder.Path() / "Songs/Book/drums.mid", drums);
    BG_ZuveDiradGame& game = Start();
    Press('F');
    Press(BG_VK::Return);
    Press(BG_VK::Return);  // "  ... drums" sorts first
    const std::vector<CapturedBox> boxes = mMIDI.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].mCaption, "ERROR READ MUSIC FILE");
    EXPECT_NE(boxes[0].mText.find("drums.mid:\n The MIDI file has no notes to import\n 1 left out: percussion"),
              std::string::npos)
        << boxes[0].mText;
    EXPECT_TRUE(game.SongTitle().empty());
}

TEST_F(PianoSongs, AStoredSongThatNoLongerReadsOpensAnEmptyStaffOnceAndTheBuiltInSongNextTime)
{
    // A header the library lists, then a broken record.
    std::filesystem::create_directories(mFolder.Path() / "Songs/Book");
    TempFolder::Write(mFolder.Path() / "Songs/Book/broken.kvs",
                      SongBytes().Header(120, 0, "Broken", "Test").Note(60, 16, 0).Cut(3));
    mLibraryFolder = (mFolder.Path() / "Songs").string();
    Store("\"Current Book\"=\"Book\"\n\"Current Song\"=\"Broken\"\n");
    BG_ZuveDiradGame& game = Start();
    ASSERT_EQ(mMIDI.Boxes().size(), 1u);
    EXPECT_EQ(mMIDI.Boxes()[0].mCaption, "ERROR READ MUSIC FILE");
    EXPECT_TRUE(game.SongTitle().empty());
    Run(500);
    Close();
    EXPECT_EQ(Start().SongTitle(), "French Song Demo");
    EXPECT_EQ(mMIDI.Boxes().size(), 1u);
}

TEST_F(PianoSongs, StoredNamesOfFullLengthOrOfAnotherTypeAreReadOrTakenAsNone)
{
    const std::string longTitle(255, 'T');
    Song("long", Titled(longTitle).c_str(), "Book");
    Store("\"Current Book\"=\"Book\"\n\"Current Song\"=\"" + longTitle + "\"\n");
    EXPECT_EQ(Start().SongTitle(), longTitle);
    Close();

    Store("\"Current Book\"=dword:00000001\n\"Current Song\"=\"" + longTitle + "\"\n");
    EXPECT_EQ(Start().SongTitle(), "French Song Demo");
    EXPECT_TRUE(mMIDI.Boxes().empty());
}

TEST_F(PianoSongs, ASongWithNotesBeyondThePianosRangeIsLaidOutAndPlayed)
{
    BG_ZuveDiradGame& game = StartWith(Titled("Extremes", "NOTE 127 0 16 0\nNOTE 0 1 16 0\n").c_str());
    EXPECT_EQ(game.SongTitle(), "Extremes");
    EXPECT_TRUE(mMIDI.Boxes().empty());
    for (u32 level = 0; level < 6; ++level) {
        Press('1' + level);
        Frame(3);
    }
}

TEST_F(PianoSongs, ASongTheReaderTakesButThePicturesCannotDrawIsRefusedWhenChosenAndNeverLater)
{
    struct BadSong {
        const char* what;
        std::string bytes;
    };
    const BadSong songs[] = {
        {"a rest of 5 units", SongBytes().Header().Note(60, 16, 0).Rest(0, 5, 16).mBytes},
        {"an eighth of 5 units", SongBytes().Header().Note(60, 5, 0).Note(62, 16, 5).mBytes},
    };
    BG_ZuveDiradGame& game = Start();
    for (const BadSong& song : songs) {
        const std::string path = (mFolder.Path() / "bad.kvs").string();
        TempFolder::Write(path, song.bytes);
        const std::size_t boxesBefore = mMIDI.Boxes().size();
        const u32 loaded = game.OpenSong(path);
        // Every level draws it, or it was refused with one box and the staff is empty.
        for (u32 level = 0; level < 6; ++level) {
            Press('1' + level);
            Run(500);
        }
        if (loaded == 0) {
            EXPECT_EQ(mMIDI.Boxes().size(), boxesBefore + 1) << song.what;
            EXPECT_EQ(mMIDI.Boxes().back().mCaption, "ERROR READ MUSIC FILE") << song.what;
            EXPECT_TRUE(game.SongTitle().empty()) << song.what;
        }
        Press('1');
    }
}

TEST_F(PianoSongs, AwayAndBackClosesAndReopensTheDevicesAndReleasesAKeyHeldMeanwhile)
{
    BG_ZuveDiradGame& game = StartWith(kThreeQuarters);
    EXPECT_EQ(mMIDI.mOutput.OpenDevice(), 0);
    EXPECT_EQ(mMIDI.mInput.OpenDevice(), 0);
    On(kC4);
    Frame();
    game.SetActive(0);
    EXPECT_EQ(mMIDI.mOutput.OpenDevice(), -1);
    EXPECT_EQ(mMIDI.mInput.OpenDevice(), -1);
    EXPECT_EQ(game.mKeyboard.LiveVelocity(kC4), 0u) << "the held key is released";
    game.SetActive(1);
    EXPECT_EQ(mMIDI.mOutput.OpenDevice(), 0);
    EXPECT_EQ(mMIDI.mInput.OpenDevice(), 0);
    EXPECT_TRUE(WaitsAt(kC4)) << "and the game waits for it again";
}

TEST_F(PianoSongs, TheHelpFreezesTheGameAndOnlyAFreshEnterOrEscClosesIt)
{
    BG_ZuveDiradGame& game = StartWith(kThreeQuarters);
    Press('S');
    Run(300);
    Hold(BG_VK::Return);
    Frame();
    Press(BG_VK::F1);
    ASSERT_EQ(game.HelpShown(), 1u);
    Picture("help");
    const u32 frozenAt = game.ScoreTime();
    Press('P');
    Press('4');
    Run(500);
    EXPECT_EQ(game.HelpShown(), 1u) << "Enter held from before F1";
    EXPECT_EQ(game.HandMode(), 0u) << "the hand keys do nothing under the help";
    EXPECT_EQ(game.mLevel, 0u);
    EXPECT_EQ(game.ScoreTime(), frozenAt);
    Release(BG_VK::Return);
    Frame();
    Press(BG_VK::Return);
    EXPECT_EQ(game.HelpShown(), 0u);
    Run(200);
    EXPECT_GT(game.ScoreTime(), frozenAt);
    Press(BG_VK::F1);
    Press(BG_VK::Escape);
    EXPECT_EQ(game.HelpShown(), 0u);
}

// Four measures of quarter notes on C4 to B4.
const char* const kFourMeasures =
    "TITLE Four\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
    "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 16 32\nNOTE 65 0 16 48\n"
    "NOTE 67 0 16 64\nNOTE 69 0 16 80\nNOTE 71 0 16 96\nNOTE 72 0 16 112\n"
    "NOTE 60 0 16 128\nNOTE 62 0 16 144\nNOTE 64 0 16 160\nNOTE 65 0 16 176\n"
    "NOTE 67 0 16 192\nNOTE 69 0 16 208\nNOTE 71 0 16 224\nNOTE 72 0 16 240\n";

TEST_F(PianoSongs, TwoTapsOfDownInsideOneFrameMoveTwoMeasures)
{
    BG_ZuveDiradGame& game = StartWith(kFourMeasures);
    const u32 measure = static_cast<u32>(game.mStaffObjectArray.TactTime());
    for (int tap = 0; tap < 2; ++tap) {
        Hold(BG_VK::Down);
        Release(BG_VK::Down);
    }
    Frame();
    EXPECT_EQ(game.ScoreTime(), 2 * measure);
    // And in their order: Down, Up, Down is one measure on.
    for (u32 key : {BG_VK::Down, BG_VK::Up, BG_VK::Down}) {
        Hold(key);
        Release(key);
    }
    Frame();
    EXPECT_EQ(game.ScoreTime(), 3 * measure);
}

TEST_F(PianoSongs, ThePianosKeysReachTheJudgeInTheOrderPlayed)
{
    BG_ZuveDiradGame& game = StartWith(kFourMeasures);
    Press('R');
    ASSERT_TRUE(RunUntil([&] { return WaitsAt(60); }));
    // Down and up inside one frame: heard, but the frame sees the key up.
    On(60);
    Off(60);
    Frame();
    EXPECT_EQ(game.mKeyboard.LiveVelocity(60), 0u);
    EXPECT_EQ(game.Successes(), 0u);
    // Up and down again inside one frame: the key is held.
    On(60);
    Frame();
    Off(60);
    On(60, 90);
    Frame();
    EXPECT_EQ(game.mKeyboard.LiveVelocity(60), 90u);
}

TEST_F(PianoSongs, TheKeysMoveThroughTheSongAndThePlayedRangeSetsTheTotal)
{
    BG_ZuveDiradGame& game = StartWith(kFourMeasures);
    const u32 measure = static_cast<u32>(game.mStaffObjectArray.TactTime());
    EXPECT_EQ(game.TotalText(), "16");
    Press(BG_VK::Down);
    EXPECT_EQ(game.ScoreTime(), measure);
    Press(BG_VK::Down);
    Press(BG_VK::Up);
    EXPECT_EQ(game.ScoreTime(), measure);
    Press(BG_VK::Right);
    EXPECT_EQ(game.ScoreTime(), measure + measure / 4) << "the next note";
    Press(BG_VK::Left);
    EXPECT_EQ(game.ScoreTime(), measure) << "back to the note before";
    Press(BG_VK::Return, true);  // the range starts in measure 2
    EXPECT_EQ(game.PlayStart(), measure);
    EXPECT_EQ(game.TotalText(), "12");
    Press(BG_VK::End);
    EXPECT_EQ(game.ScoreTime(), 3 * measure);
    Press(BG_VK::Back, true);  // and ends before measure 4
    EXPECT_EQ(game.PlayEnd(), 3 * measure);
    EXPECT_EQ(game.TotalText(), "8");
    Press(BG_VK::Home);
    EXPECT_EQ(game.ScoreTime(), 0u);
    Press(BG_VK::Home, true);
    EXPECT_EQ(game.ScoreTime(), measure);
    Press(BG_VK::End, true);
    EXPECT_EQ(game.ScoreTime(), 3 * measure);
    Press(BG_VK::Space, true);  // the whole song again, and its total
    EXPECT_EQ(game.PlayStart(), 0u);
    EXPECT_EQ(game.TotalText(), "16");
    Press(BG_VK::Home);
    Press('H');
    ASSERT_NE(Due(kC4), nullptr);
    EXPECT_EQ(Due(kC4)->mVisible, 0u);
    Press('V');
    EXPECT_EQ(Due(kC4)->mVisible, 1u);
}

TEST_F(PianoSongs, LayoutOfA43WindowAndOfAnEighthNoteSong)
{
    mHost.mWidth = 800;
    mHost.mHeight = 600;
    BG_ZuveDiradGame& game = StartWith(Titled("Eighths", "NOTE 60 0 8 0\nNOTE 62 0 16 8\n").c_str());
    Press('5');
    EXPECT_NEAR(game.mStaffPage.mHeight, 0.675f, 1e-5f);
    EXPECT_NEAR(game.mStaffPage.mY, -0.345f, 1e-5f);
    EXPECT_NEAR(game.mStaffPage.mY + game.mStaffPage.mHeight, 0.33f, 1e-5f);
    EXPECT_FLOAT_EQ(game.mStaffPage.mDurationScale, 0.5f);
    const BG_StaffPage& page = game.mStaffPage;
    const float ld = page.LineDistance();
    const float header = page.SignLength(0) + page.NumberLength() + page.ClefLength();
    const float beat = std::max(8.0f * ld, header);
    EXPECT_NEAR(page.mPointerFraction, std::min((beat - ld) / (page.Length() - header - 2.0f * ld), 0.4f), 1e-5f);
}

TEST_F(PianoSongs, InPageModeObjectsOutsideThePageSpanHaveNoPlaceAndNotesOffTheStaffAreNotPlaced)
{
    BG_ZuveDiradGame& game = StartWith(kFourMeasures);
    Press('6');
    const BG_StaffObjectArray& score = game.mStaffObjectArray;
    u32 outside = 0;
    for (const BG_StaffObjectList& list : score.mStateLists) {
        for (const BG_StaffObject* object : list) {
            const bool onPage = object->mTime >= score.mPageStart && object->mTime < score.mPageStart + score.mPageSpan;
            const float position = game.ScorePosition(*object);
            if (onPage) {
                EXPECT_GE(position, 0.0f);
                EXPECT_LE(position, 1.0f);
            } else {
                EXPECT_EQ(position, -1.0f) << object->mTime;
                ++outside;
            }
        }
    }
    EXPECT_GT(outside, 0u) << "two measures on the pages, four in the song";

    BG_MusicNote far;
    far.SetNote(127, 0);
    far.SetLocation(0);
    far.mTime = 0;
    game.mCurrentNotePicture->SetPosition(0.123f, 0.456f);
    EXPECT_EQ(game.PlaceStaffObject(far), 0u);
    EXPECT_EQ(game.mCurrentNotePicture->mX, 0.123f);
    EXPECT_EQ(game.mCurrentNotePicture->mY, 0.456f);
}

TEST_F(PianoSongs, AfterAResizeMidSongNotesStillReachThePointerWhenDue)
{
    BG_ZuveDiradGame& game = StartWith(kFourMeasures);
    Press('S');
    Run(1500);
    game.Resize(1000, 400);
    const u32 close = game.mStaffObjectArray.StateInterval(kStateClose);
    // A note at the far end of state 2 starts at 1.0 and is at the pointer
    // when it becomes due.
    ASSERT_TRUE(RunUntil([&] { return Due(kE4) != nullptr; }, 3000));
    const BG_MusicNote* note = Due(kE4);
    EXPECT_FLOAT_EQ(game.ApproachPosition(*note), game.mStaffPage.mPointerFraction);
    EXPECT_EQ(close, game.mStaffObjectArray.StateInterval(kStateClose));
    // Short and minimised windows are laid out too; no state is shorter than 1 ms.
    for (auto [w, h] : {std::pair<u32, u32>{1000, 20}, {640, 0}, {0, 0}}) {
        game.Resize(w, h);
        Frame();
        for (u32 state = 1; state <= 4; ++state) {
            EXPECT_GE(game.mStaffObjectArray.StateInterval(state), 1u) << w << "x" << h;
        }
    }
}

}  // namespace
