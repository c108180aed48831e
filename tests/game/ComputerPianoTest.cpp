// The computer keyboard as a piano: which key plays which note, the octave
// moves, what is taken from the game's commands, and notes let go exactly
// once.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ComputerPiano.h"
#include "platform/KeyCodes.h"

namespace {

constexpr u32 kNone = BG_ComputerPiano::kNoNote;
constexpr u32 kComma = 0xBC;
constexpr u32 kSlash = 0xBF;
constexpr u32 kRightBracket = 0xDD;
constexpr u32 kEquals = 0xBB;
constexpr u32 kMinus = 0xBD;
constexpr u32 kKeypadPlus = 0x6B;

BG_ComputerPiano PianoOn()
{
    BG_ComputerPiano piano;
    EXPECT_TRUE(piano.KeyDown(BG_VK::Tab, false).mSwitched);
    return piano;
}

TEST(ComputerPiano, TheRowsPlayTheirNotesFromC3AndC4)
{
    const BG_ComputerPiano piano = PianoOn();
    const struct {
        u32 mKey;
        u32 mPitch;
    } kCases[] = {
        {'Z', 48}, {'S', 49}, {'X', 50}, {'M', 59}, {kComma, 60}, {'L', 61}, {kSlash, 64},
        {'Q', 60}, {'2', 61}, {'E', 64}, {'R', 65}, {'U', 71}, {'I', 72}, {kEquals, 78}, {kRightBracket, 79},
        {'A', kNone}, {'K', kNone}, {'1', kNone}, {'4', kNone}, {'8', kNone}, {'F', kNone}, {BG_VK::Left, kNone},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(piano.PitchOf(c.mKey), c.mPitch) << "key " << c.mKey;
    }
    EXPECT_EQ(piano.LowestPitch(), 48u);
    EXPECT_EQ(piano.HighestPitch(), 79u);
    EXPECT_EQ(piano.LettersOf(60), (std::vector<std::string>{",", "Q"})) << "the lower row's key first";
    EXPECT_EQ(piano.LettersOf(59), (std::vector<std::string>{"M"}));
    EXPECT_TRUE(piano.LettersOf(47).empty());
}

TEST(ComputerPiano, WhileOffOnlyTabIsTaken)
{
    BG_ComputerPiano piano;
    for (u32 key : {u32('Z'), u32('Q'), u32('S'), u32(BG_VK::Escape), u32(BG_VK::Next), u32(BG_VK::Prior)}) {
        const BG_ComputerPiano::Answer answer = piano.KeyDown(key, false);
        EXPECT_FALSE(answer.mTaken) << "key " << key;
        EXPECT_EQ(answer.mStrike, kNone);
    }
    EXPECT_FALSE(piano.KeyUp('Z').mTaken);
    EXPECT_TRUE(piano.KeyDown(BG_VK::Tab, false).mTaken);
    EXPECT_TRUE(piano.On());
}

TEST(ComputerPiano, WhileOnLettersDigitsAndSpeedKeysRestButKCommandKeysAndCtrlStay)
{
    BG_ComputerPiano piano = PianoOn();
    const struct {
        u32 mKey;
        bool mCtrl;
        bool mTaken;
        u32 mStrike;
    } kCases[] = {
        {'S', false, true, 49},          // listen: a note now
        {'A', false, true, kNone},       // note names: rests
        {'F', false, true, kNone},       // the library: rests
        {'1', false, true, kNone},       // a level: rests
        {kMinus, false, true, kNone},    // slower: rests
        {kKeypadPlus, false, true, kNone},
        {'K', false, false, kNone},      // the keyboard on screen stays a command
        {'L', true, false, kNone},       // Ctrl+L stays a command
        {BG_VK::F1, false, false, kNone},
        {BG_VK::Return, false, false, kNone},
        {BG_VK::Home, false, false, kNone},
        {BG_VK::Down, false, false, kNone},
    };
    for (const auto& c : kCases) {
        const BG_ComputerPiano::Answer answer = piano.KeyDown(c.mKey, c.mCtrl);
        EXPECT_EQ(answer.mTaken, c.mTaken) << "key " << c.mKey;
        EXPECT_EQ(answer.mStrike, c.mStrike) << "key " << c.mKey;
        EXPECT_EQ(answer.mRests, c.mTaken && c.mStrike == kNone) << "key " << c.mKey;
        piano.KeyUp(c.mKey);
    }
}

TEST(ComputerPiano, PageKeysMoveBothRowsByOctavesWithinThePiano)
{
    BG_ComputerPiano piano = PianoOn();
    EXPECT_TRUE(piano.KeyDown(BG_VK::Next, false).mMoved);
    EXPECT_EQ(piano.PitchOf('Z'), 36u);
    EXPECT_TRUE(piano.KeyDown(BG_VK::Next, false).mMoved);
    EXPECT_EQ(piano.LowestPitch(), 24u);
    const BG_ComputerPiano::Answer lowest = piano.KeyDown(BG_VK::Next, false);
    EXPECT_TRUE(lowest.mTaken);
    EXPECT_FALSE(lowest.mMoved) << "C0 would leave the piano";
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(piano.KeyDown(BG_VK::Prior, false).mMoved);
    }
    EXPECT_FALSE(piano.KeyDown(BG_VK::Prior, false).mMoved);
    EXPECT_EQ(piano.HighestPitch(), 103u);
    EXPECT_LE(piano.HighestPitch(), 108u);
}

TEST(ComputerPiano, AKeyLetsGoTheNoteItStruckEvenAfterAMoveOrOnce)
{
    BG_ComputerPiano piano = PianoOn();
    EXPECT_EQ(piano.KeyDown('Q', false).mStrike, 60u);
    piano.KeyDown(BG_VK::Prior, false);
    EXPECT_EQ(piano.KeyUp('Q').mRelease, 60u) << "the note struck, not the one Q plays now";
    EXPECT_EQ(piano.KeyUp('Q').mRelease, kNone);

    // Two keys of the overlap hold one note until both are up.
    piano.KeyDown(BG_VK::Next, false);
    piano.KeyDown(kComma, false);
    piano.KeyDown('Q', false);
    EXPECT_EQ(piano.KeyUp(kComma).mRelease, kNone);
    EXPECT_EQ(piano.KeyUp('Q').mRelease, 60u);
}

TEST(ComputerPiano, SwitchingOffLeavesTheNotesToReleaseOnceAndEscOnlyTurnsOff)
{
    BG_ComputerPiano piano = PianoOn();
    piano.KeyDown('Z', false);
    piano.KeyDown('X', false);
    const BG_ComputerPiano::Answer off = piano.KeyDown(BG_VK::Escape, false);
    EXPECT_TRUE(off.mTaken);
    EXPECT_TRUE(off.mSwitched);
    EXPECT_FALSE(piano.On());
    std::vector<u32> released = piano.ReleaseAll();
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<u32>{48, 50}));
    EXPECT_TRUE(piano.ReleaseAll().empty());
    EXPECT_EQ(piano.KeyUp('Z').mRelease, kNone);
    EXPECT_FALSE(piano.KeyDown(BG_VK::Escape, false).mTaken) << "Esc is the game's again";
}

}  // namespace
