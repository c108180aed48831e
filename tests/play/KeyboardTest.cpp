#include <gtest/gtest.h>

#include "base/Error.h"
#include "midi/FakeMIDISystem.h"
#include "play/Keyboard.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { mSystem.OpenOneOfEach(); }
    std::vector<u32> Sent() { return mSystem.mOutput.Sent(); }
    void ClearSent() { mSystem.mOutput.ClearSent(); }

    FakeMIDISystem mSystem;
    BG_Keyboard mKeyboard;
};

TEST_F(KeyboardTest, KeysEchoOnChannel1AndReleaseWith64)
{
    mKeyboard.SetKeyDown(60, 100);
    EXPECT_EQ(mKeyboard.LiveVelocity(60), 100u);
    mKeyboard.SetKeyUp(60);
    EXPECT_EQ(mKeyboard.LiveVelocity(60), 0u);
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x91, 60, 100), Msg(0x81, 60, 64)}));
}

TEST_F(KeyboardTest, KeyUpForAKeyNotHeldSendsNothing)
{
    mKeyboard.SetKeyUp(61);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(KeyboardTest, WithoutKeySoundOnlyTheReleaseIsSent)
{
    mKeyboard.mKeySound = 0;
    mKeyboard.SetKeyDown(60, 100);
    mKeyboard.SetFailureKey(60);
    EXPECT_TRUE(Sent().empty());
    mKeyboard.SetKeyUp(60);
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x85, 60, 64)}));
}

TEST_F(KeyboardTest, FailureKeyChangesTheInstrumentWhileHeld)
{
    mKeyboard.SetKeyDown(64, 90);
    ClearSent();
    mKeyboard.SetFailureKey(64);
    EXPECT_EQ(mKeyboard.FailureVelocity(64), 90u);
    mKeyboard.SetKeyUp(64);
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x81, 64, 64), Msg(0x95, 64, 90), Msg(0x85, 64, 64)}));
    EXPECT_EQ(mKeyboard.FailureVelocity(64), 0u);
    ClearSent();
    mKeyboard.SetFailureKey(64);  // not held: nothing
    EXPECT_TRUE(Sent().empty());
}

TEST_F(KeyboardTest, SecondNoteOnOfAWrongKeyStopsItsFailureNote)
{
    mKeyboard.SetKeyDown(64, 90);
    mKeyboard.SetFailureKey(64);
    ClearSent();
    mKeyboard.SetKeyDown(64, 70);  // the piano sent no note-off in between
    mKeyboard.SetKeyUp(64);
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x85, 64, 64), Msg(0x91, 64, 70), Msg(0x81, 64, 64)}));
}

TEST_F(KeyboardTest, TheEchoAndTheModelAreTwoHalves)
{
    // The input thread echoes, the frame takes the key later.
    mKeyboard.EchoKeyDown(60, 100);
    EXPECT_EQ(Sent(), std::vector<u32>{Msg(0x91, 60, 100)});
    EXPECT_EQ(mKeyboard.LiveVelocity(60), 0u);
    mKeyboard.RecordKeyDown(60, 100);
    EXPECT_EQ(mKeyboard.LiveVelocity(60), 100u);
    EXPECT_EQ(Sent().size(), 1u) << "the model sends nothing";
    // Let go on the input thread while the frame still sees the key held:
    // judged wrong now, it is not struck again.
    mKeyboard.EchoKeyUp(60);
    ClearSent();
    mKeyboard.SetFailureKey(60);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(mKeyboard.FailureVelocity(60), 0u);
    mKeyboard.RecordKeyUp(60);
    EXPECT_EQ(mKeyboard.LiveVelocity(60), 0u);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(KeyboardTest, ResetKeysSetsBothInstrumentsAndReleasesEverything)
{
    mKeyboard.SetKeyDown(40, 50);
    mKeyboard.SetKeyDown(70, 60);
    mKeyboard.SetFailureKey(70);
    ClearSent();
    mKeyboard.ResetKeys();
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0xC1, 1), Msg(0xC5, 8), Msg(0x81, 40, 64), Msg(0x85, 70, 64)}));
    EXPECT_EQ(mKeyboard.LiveVelocity(40), 0u);
    EXPECT_EQ(mKeyboard.LiveVelocity(70), 0u);
}

TEST_F(KeyboardTest, ClearKeysSendsNothing)
{
    mKeyboard.SetKeyDown(40, 50);
    ClearSent();
    mKeyboard.ClearKeys();
    EXPECT_EQ(mKeyboard.LiveVelocity(40), 0u);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(KeyboardTest, KeyTappedBetweenFramesLeavesNoTraceButWasHeard)
{
    mKeyboard.UpdateKeys();
    mKeyboard.SetKeyDown(60, 100);
    mKeyboard.SetKeyUp(60);
    mKeyboard.UpdateKeys();
    EXPECT_EQ(mKeyboard.Record(60).mDown, 0u);
    EXPECT_EQ(mKeyboard.Record(60).mChanged, 0u);
    EXPECT_EQ(mKeyboard.KeyPressed(60), 0u);
    EXPECT_EQ(mKeyboard.AnyKeyDown(), 0u);
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(KeyboardTest, HeldKeyIsPressedOnlyInTheFirstFrameAndWrongInEvery)
{
    mKeyboard.SetKeyDown(60, 100);
    mKeyboard.UpdateKeys();
    EXPECT_EQ(mKeyboard.KeyPressed(60), 1u);
    EXPECT_EQ(mKeyboard.AnyKeyDown(), 1u);
    EXPECT_EQ(mKeyboard.WrongKeyDown(60), 1u);
    for (int frame = 0; frame < 3; ++frame) {
        mKeyboard.UpdateKeys();
        EXPECT_EQ(mKeyboard.KeyPressed(60), 0u);
        EXPECT_EQ(mKeyboard.WrongKeyDown(60), 1u);
        EXPECT_EQ(mKeyboard.AnyWrongKeyDown(), 1u);
    }
    mKeyboard.SetKeyUp(60);
    mKeyboard.UpdateKeys();
    EXPECT_EQ(mKeyboard.Record(60).mChanged, 1u);
    EXPECT_EQ(mKeyboard.KeyPressed(60), 0u);
    EXPECT_EQ(mKeyboard.AnyWrongKeyDown(), 0u);
}

TEST_F(KeyboardTest, PlayDownKeyIsAToggleWithinAFrame)
{
    mKeyboard.SetKeyDown(62, 80);
    mKeyboard.UpdateKeys();
    EXPECT_EQ(mKeyboard.PlayDownKey(62), 1u);
    EXPECT_EQ(mKeyboard.WrongKeyDown(62), 0u);
    EXPECT_EQ(mKeyboard.PlayDownKey(62), 0u);
    EXPECT_EQ(mKeyboard.WrongKeyDown(62), 1u);
    EXPECT_EQ(mKeyboard.PlayDownKey(63), 0u);  // not held: taken, but not down
    mKeyboard.UpdateKeys();
    EXPECT_EQ(mKeyboard.Record(63).mTaken, 0u);
}

TEST_F(KeyboardTest, LateKeysCountAsWrongUntilTheNextFrame)
{
    EXPECT_EQ(mKeyboard.SetLateDownKey(65, 1), 0u);
    mKeyboard.SetKeyDown(65, 80);
    mKeyboard.UpdateKeys();
    mKeyboard.PlayDownKey(65);
    EXPECT_EQ(mKeyboard.SetLateDownKey(65, 1), 1u);
    EXPECT_EQ(mKeyboard.LateKeyDown(65), 1u);
    EXPECT_EQ(mKeyboard.WrongKeyDown(65), 1u);
    EXPECT_EQ(mKeyboard.KeyLeft(65), 1u);
    mKeyboard.SetKeyFlat(65, 1);
    mKeyboard.UpdateKeys();
    EXPECT_EQ(mKeyboard.LateKeyDown(65), 0u);
    EXPECT_EQ(mKeyboard.KeyLeft(65), 1u);  // left and flat stay
    EXPECT_EQ(mKeyboard.KeyFlat(65), 1u);
}

TEST_F(KeyboardTest, SetLinesChecksTheSpan)
{
    struct Case {
        u32 mCount, mFirst;
        const char* mError;
    };
    const Case cases[] = {
        {0, 35, "Keyboard line number must not be 0"},
        {41, 35, "Keyboard last line is out of range"},
        {1, 75, "Keyboard last line is out of range"},
        {0xFFFFFFFF, 2, "Keyboard last line is out of range"},  // would wrap to line 0
        {40, 35, nullptr},
        {75, 0, nullptr},
    };
    for (const Case& c : cases) {
        BG_Keyboard keyboard;
        if (c.mError) {
            try {
                keyboard.SetLines(c.mCount, c.mFirst);
                ADD_FAILURE() << c.mCount << " lines from " << c.mFirst;
            } catch (const BG_Error& error) {
                EXPECT_EQ(std::string(error), c.mError);
            }
            EXPECT_EQ(keyboard.mLineCount, 1u);
            EXPECT_EQ(keyboard.mFirstLine, 35u);
        } else {
            keyboard.SetLines(c.mCount, c.mFirst);
            EXPECT_EQ(keyboard.mLineCount, c.mCount);
            EXPECT_EQ(keyboard.mFirstLine, c.mFirst);
        }
    }
}

TEST_F(KeyboardTest, NotesAbove127RaiseTheirTexts)
{
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { mKeyboard.SetKeyDown(128, 1); }, "BG_Keyboard::SetKeyDown:/n note is out of range"},
        {[&] { mKeyboard.SetKeyUp(128); }, "BG_Keyboard::SetKeyUp:/n note is out of range"},
        {[&] { mKeyboard.SetFailureKey(128); }, "BG_Keyboard::SetFailureKey:/nSet key down note is out of range"},
        {[&] { mKeyboard.PlayDownKey(128); }, "BG_Keyboard::PlayDownKey:/n note is out of range"},
        {[&] { mKeyboard.SetLateDownKey(128, 0); }, "BG_Keyboard::SetLateDownKey:/n note is out of range"},
        {[&] { mKeyboard.KeyPressed(128); }, "BG_Keyboard::KeyPressed:/n note is out of range"},
        {[&] { mKeyboard.WrongKeyDown(128); }, "BG_Keyboard::WrongKeyDown:/n note is out of range"},
        {[&] { mKeyboard.LateKeyDown(128); }, "BG_Keyboard::LateKeyDown:/n note is out of range"},
        {[&] { mKeyboard.KeyLeft(128); }, "BG_Keyboard::KeyLeft:/n Note is out of range"},
        {[&] { mKeyboard.SetKeyLeft(128, 1); }, "BG_Keyboard::SetKeyLeft:/n note is out of range"},
        {[&] { mKeyboard.KeyFlat(128); }, "BG_Keyboard::KeyFlat:/n Note is out of range"},
    };
    for (const auto& [action, text] : cases) {
        try {
            action();
            ADD_FAILURE() << "no error for " << text;
        } catch (const BG_Error& error) {
            EXPECT_EQ(std::string(error), text);
        }
    }
    EXPECT_THROW(mKeyboard.SetKeyDown(60, 128), BG_Error);
    EXPECT_EQ(mKeyboard.LiveVelocity(60), 0u);
    EXPECT_TRUE(Sent().empty());
}

// The road of a key from the device: callback, keyboard, echo.
TEST_F(KeyboardTest, PianoKeysReachTheKeyboardThroughTheCallback)
{
    struct Game : BG_MIDINoteReceiver {
        explicit Game(BG_Keyboard& keyboard) : mKeyboard(keyboard) {}
        void NoteOn(u32 note, u32 velocity) override { mKeyboard.SetKeyDown(note, velocity); }
        void NoteOff(u32 note) override { mKeyboard.SetKeyUp(note); }
        BG_Keyboard& mKeyboard;
    } game(mKeyboard);
    BG_SetMIDINoteReceiver(&game);
    mSystem.mInput.Deliver(Msg(0x99, 60, 100));  // channel 10
    EXPECT_EQ(mKeyboard.LiveVelocity(60), 100u);
    mSystem.mInput.Deliver(Msg(0x90, 60, 0));
    EXPECT_EQ(mKeyboard.LiveVelocity(60), 0u);
    mSystem.mInput.Deliver(Msg(0x90, 200, 100));  // broken byte: dropped, nothing raised
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x91, 60, 100), Msg(0x81, 60, 64)}));
}

}  // namespace
