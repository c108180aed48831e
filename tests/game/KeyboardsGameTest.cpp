// The learner's keyboards in the real game on an offscreen context: the
// keyboard on screen and the line above it take their room from the staffs
// in every level and window size, the game without a piano says how to play
// without one, and the piano's keys from the settings leave the notes beyond
// them to the game.
#include "game/PianoGameHost.h"
#include "tools/snapshot/PngFile.h"

namespace {

constexpr u32 kC3 = 48;
constexpr u32 kC4 = 60;

const char* const kTwoHands = "TITLE Hands\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
                              "NOTE 60 0 16 0\nNOTE 48 1 16 0\nNOTE 62 0 16 16\nNOTE 50 1 16 16\n";

class KeyboardsGame : public PianoGameHost {
protected:
    void Resize(u32 width, u32 height)
    {
        mHost.mWidth = width;
        mHost.mHeight = height;
        mGame->Resize(width, height);
    }
    // Writes the frame as a picture when PIANO_GAME_PICTURES names a folder.
    void Picture(const std::string& name)
    {
        const std::vector<u8> pixels = Pixels();
        if (const char* folder = std::getenv("PIANO_GAME_PICTURES")) {
            BG_WritePng(std::string(folder) + "/" + name + ".png", kWidth, kHeight, pixels);
        }
    }
    bool Held(u32 pitch) const { return mGame->mKeyboard.LiveVelocity(pitch) != 0; }
    // The bottom of the lowest staff page.
    float PagesBottom() const
    {
        return mGame->mView.mSecondPage != 0 ? mGame->mView.mStaffPage2.mY : mGame->mStaffPage.mY;
    }
};

TEST_F(KeyboardsGame, TheKeysAndTheLineTakeTheirRoomFromTheStaffsInEveryLevelAndSize)
{
    Start();
    const float bare = mGame->mPageHeight;
    Press('K');
    ASSERT_TRUE(mGame->OnscreenKeyboardShown());
    Press(BG_VK::Tab);
    ASSERT_FALSE(mGame->mKeyboardPanel.Line().empty());
    EXPECT_LT(mGame->mPageHeight, bare);
    const struct {
        u32 mWidth;
        u32 mHeight;
    } kSizes[] = {{640, 480}, {1024, 600}, {1280, 720}, {2560, 1440}, {800, 1280}};
    for (const auto& size : kSizes) {
        Resize(size.mWidth, size.mHeight);
        for (u32 level = 0; level < BG_ZuveDiradGame::kLevelCount; ++level) {
            mGame->SetLevel(level);
            SCOPED_TRACE(testing::Message() << size.mWidth << "x" << size.mHeight << " level " << level + 1);
            const float r = float(size.mHeight) / float(size.mWidth);
            const BG_OnScreenKeyboard& keys = mGame->mKeyboardPanel.Keys();
            EXPECT_GT(keys.mHeight, 0.04f * r);
            EXPECT_GE(keys.mY, -0.5f * r) << "above the window's bottom";
            EXPECT_GE(PagesBottom() + 1e-5f, mGame->mKeyboardPanel.Top()) << "nothing of the staffs covered";
            EXPECT_GT(mGame->mKeyboardPanel.Top(), keys.mY + keys.mHeight) << "the line over the keys";
            EXPECT_NEAR(keys.mWidth, mGame->mPageWidth, 1e-5f);
            EXPECT_GT(mGame->mPageHeight, 0.25f * r) << "the staffs keep most of the window";
        }
    }
    Resize(kWidth, kHeight);
    mGame->SetLevel(0);
    Press('K');
    Press(BG_VK::Tab);
    EXPECT_FLOAT_EQ(mGame->mPageHeight, bare) << "the room goes back to the staffs";
}

TEST_F(KeyboardsGame, WithoutAPianoTheStartBoxIsFollowedByTheLineThatTabPlaysTheComputerKeyboard)
{
    mMIDI.mInput.mDevices.clear();
    Start();
    const std::vector<CapturedBox> boxes = mMIDI.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].mCaption, "Failure to open MIDI input");
    EXPECT_EQ(mGame->mKeyboardPanel.Line(), "No piano found: press Tab to play with the computer keyboard");
    Picture("no-piano");
    Press(BG_VK::Tab);
    EXPECT_EQ(mGame->mKeyboardPanel.Line().rfind("Computer keyboard plays C3 to G5", 0), 0u)
        << mGame->mKeyboardPanel.Line();
    Press(BG_VK::Next);
    EXPECT_EQ(mGame->mKeyboardPanel.Line().rfind("Computer keyboard plays C2 to G4", 0), 0u)
        << mGame->mKeyboardPanel.Line();
    EXPECT_EQ(mMIDI.Boxes().size(), 1u) << "no other box";
}

TEST_F(KeyboardsGame, WithAPianoThereIsNoLineTillTheComputerKeyboardPlays)
{
    Start();
    EXPECT_TRUE(mGame->mKeyboardPanel.Line().empty());
    EXPECT_FALSE(mGame->OnscreenKeyboardShown());
}

TEST_F(KeyboardsGame, NotesBeyondThePianosKeysInTheSettingsAreTheGames)
{
    const struct {
        const char* mStored;
        u32 mAutomaticC3;
        const char* mTotal;
    } kCases[] = {
        {"", 0, "4"},
        {"\"Piano Lowest Key\"=dword:0000003c\n", 1, "2"},  // from C4
        {"\"Piano Highest Key\"=dword:00000032\n", 0, "2"},  // to D3: the right hand is the game's
        {"\"Piano Lowest Key\"=dword:00000050\n\"Piano Highest Key\"=dword:00000040\n", 0, "4"},  // none: ignored
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mStored);
        Store(c.mStored);
        Start();
        mGame->OpenSong(Song("Hands", kTwoHands));
        Frame();
        ASSERT_NE(Due(kC3), nullptr);
        EXPECT_EQ(Due(kC3)->mAutomatic, c.mAutomaticC3);
        EXPECT_EQ(mGame->TotalText(), c.mTotal);
        Close();
    }
}

TEST_F(KeyboardsGame, TheKeysOnScreenSpanTheSongAndFollowTheSongsThatOpen)
{
    Start();
    Press('K');
    mGame->OpenSong(Song("Hands", kTwoHands));
    EXPECT_EQ(mGame->mKeyboardPanel.Span().mFirst, kC3);
    EXPECT_EQ(mGame->mKeyboardPanel.Span().mLast, kC4 + 11);
    mGame->OpenSong(Song("High", "TITLE High\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
                                 "NOTE 72 0 16 0\nNOTE 96 0 16 16\n"));
    EXPECT_EQ(mGame->mKeyboardPanel.Span().mFirst, 72u);
    EXPECT_EQ(mGame->mKeyboardPanel.Span().mLast, 107u);
}

TEST_F(KeyboardsGame, APianoSwitchedOnWhileTheGameRunsIsTakenWithANoticeAndLetGoWhenItGoes)
{
    mMIDI.mInput.mDevices.clear();
    Start();
    ASSERT_EQ(mMIDI.Boxes().size(), 1u) << "the start's box";
    mMIDI.mInput.Add({"Stage Piano", BG_MIDITechnology::MidiPort});
    Frame();
    EXPECT_EQ(mGame->Notice(), "Piano connected: Stage Piano");
    EXPECT_TRUE(mGame->mKeyboardPanel.Line().empty()) << "a piano: no word of the computer keyboard";
    Picture("piano-connected");
    ASSERT_TRUE(mMIDI.mInput.Deliver(Msg(0x90, kC4, 100)));
    Frame();
    EXPECT_TRUE(Held(kC4));

    // Switched off with the key down: the key is let go, not stuck.
    mMIDI.mInput.Plug(0, false);
    Frame();
    EXPECT_EQ(mGame->Notice(), "Piano disconnected");
    EXPECT_FALSE(Held(kC4));
    EXPECT_EQ(mGame->mKeyboardPanel.Line(), "No piano found: press Tab to play with the computer keyboard");
    Run(BG_KeyboardPanel::kNoticeMs + 100);
    EXPECT_EQ(mGame->Notice(), "") << "a notice shows for a few seconds";

    mMIDI.mInput.Plug(0, true);
    Frame();
    EXPECT_EQ(mGame->Notice(), "Piano connected: Stage Piano");

    // Gone while the game was away: told when it comes back, without a box.
    mGame->SetActive(0);
    mMIDI.mInput.Plug(0, false);
    mGame->SetActive(1);
    Frame();
    EXPECT_EQ(mGame->Notice(), "Piano disconnected");
    mGame->SetActive(0);
    mMIDI.mInput.Plug(0, true);
    mGame->SetActive(1);
    Frame();
    EXPECT_EQ(mGame->Notice(), "Piano connected: Stage Piano");
    ASSERT_TRUE(mMIDI.mInput.Deliver(Msg(0x90, kC4, 100)));
    Frame();
    EXPECT_TRUE(Held(kC4));
    EXPECT_EQ(mMIDI.Boxes().size(), 1u) << "never another box";
}

}  // namespace
