// The watch that keeps the learner's piano open while pianos come and go,
// over in-process devices plugged in and out as the system would announce.
#include <gtest/gtest.h>

#include <atomic>

#include "midi/FakeMIDISystem.h"
#include "midi/MIDIDevices.h"
#include "midi/PianoWatch.h"

namespace {

using Change = BG_PianoWatch::Change;

// Counts the notes the input callback delivers.
struct CountingReceiver : BG_MIDINoteReceiver {
    void NoteOn(u32, u32) override { ++mNotes; }
    void NoteOff(u32) override {}
    std::atomic<int> mNotes{0};
};

class PianoWatch : public ::testing::Test {
protected:
    void SetUp() override { BG_SetMIDINoteReceiver(&mReceiver); }

    // The start, as the game's first activation: the devices listed and
    // selected by the stored name, the input opened, the watch begun.
    void Start(const std::string& stored)
    {
        mDevices.EnumerateDevices(mMIDI.mOutput, mMIDI.mInput);
        mDevices.SelectInput(stored);
        mWatch.SetWantedName(stored);
        BG_MIDI::Input().Open(mDevices.mInputDevice);
        BG_MIDI::Input().Start();
        mWatch.Begin();
    }
    // A key struck on the device, and whether it reached the game.
    bool Heard()
    {
        const int before = mReceiver.mNotes;
        mMIDI.mInput.Deliver(Msg(0x90, 60, 100));
        return mReceiver.mNotes == before + 1;
    }
    static void ExpectChange(const Change& change, Change::Kind kind, const std::string& name = "")
    {
        EXPECT_EQ(change.mKind, kind);
        EXPECT_EQ(change.mName, name);
        EXPECT_EQ(change.mProblem, "");
    }

    FakeMIDISystem mMIDI;
    CountingReceiver mReceiver;
    BG_MIDIDevices mDevices;
    BG_PianoWatch mWatch{mDevices, BG_MIDI::Input()};
};

TEST_F(PianoWatch, APianoSwitchedOnLaterIsTakenLetGoWhenItGoesAndTakenAgain)
{
    Start("");
    ASSERT_FALSE(BG_MIDI::Input().IsOpen());
    ASSERT_TRUE(BG_MIDI::Input().GivenUp()) << "the start found none";
    ExpectChange(mWatch.Follow(), Change::None);

    mMIDI.mInput.Add({"Digital Piano", BG_MIDITechnology::MidiPort});
    ExpectChange(mWatch.Follow(), Change::Connected, "Digital Piano");
    EXPECT_TRUE(Heard());
    ExpectChange(mWatch.Follow(), Change::None);
    EXPECT_EQ(mMIDI.mInput.OpenCalls(), 1) << "opened once, not at every frame";

    mMIDI.mInput.Plug(0, false);
    ExpectChange(mWatch.Follow(), Change::Disconnected);
    EXPECT_FALSE(BG_MIDI::Input().IsOpen());
    EXPECT_FALSE(Heard());

    mMIDI.mInput.Plug(0, true);
    ExpectChange(mWatch.Follow(), Change::Connected, "Digital Piano");
    EXPECT_TRUE(Heard());
}

TEST_F(PianoWatch, TheStoredPianoIsTakenWhenItComesAndNoOtherWhenItGoes)
{
    mMIDI.mInput.mDevices = {{"Keyboard A", BG_MIDITechnology::MidiPort}};
    Start("Stage Piano");
    ASSERT_EQ(BG_MIDI::Input().Device(), 0u) << "as at the start: the last device when the stored one is missing";

    mMIDI.mInput.Add({"Stage Piano", BG_MIDITechnology::MidiPort});
    ExpectChange(mWatch.Follow(), Change::Connected, "Stage Piano");
    EXPECT_EQ(BG_MIDI::Input().Device(), 1u);

    // Another device comes: the stored one stays.
    mMIDI.mInput.Add({"Keyboard B", BG_MIDITechnology::MidiPort});
    ExpectChange(mWatch.Follow(), Change::None);
    EXPECT_EQ(BG_MIDI::Input().Device(), 1u);

    mMIDI.mInput.Plug(1, false);
    ExpectChange(mWatch.Follow(), Change::Disconnected);
    EXPECT_EQ(mDevices.mInputDevice, BG_MIDIDevices::kNone);
    mMIDI.mInput.Plug(1, true);
    ExpectChange(mWatch.Follow(), Change::Connected, "Stage Piano");
}

TEST_F(PianoWatch, WithNoStoredNameTheDeviceThatComesIsTakenAndNoneInPlaceOfOneThatGoes)
{
    // An empty name matches a device whose name cannot be read: one that has
    // gone must not be chosen for it.
    mMIDI.mInput.mDevices = {{"Midi Through", BG_MIDITechnology::MidiPort}, {"Keyboard A", BG_MIDITechnology::MidiPort}};
    Start("");
    ASSERT_EQ(BG_MIDI::Input().Device(), 1u);
    mMIDI.mInput.Add({"Keyboard B", BG_MIDITechnology::MidiPort});
    ExpectChange(mWatch.Follow(), Change::Connected, "Keyboard B");  // the one just switched on
    mMIDI.mInput.Plug(2, false);
    ExpectChange(mWatch.Follow(), Change::Disconnected);
    EXPECT_FALSE(BG_MIDI::Input().IsOpen());
    mMIDI.mInput.Plug(2, true);
    ExpectChange(mWatch.Follow(), Change::Connected, "Keyboard B");
}

TEST_F(PianoWatch, APianoThatRefusesIsToldAsAProblemAndTriedAgainAtTheNextChange)
{
    Start("");
    BG_InProcessMIDIDevice busy{"Busy Piano", BG_MIDITechnology::MidiPort};
    busy.mOpenResult = BG_MIDIResult::Allocated;
    mMIDI.mInput.Add(busy);
    const Change refused = mWatch.Follow();
    EXPECT_EQ(refused.mKind, Change::None);
    EXPECT_NE(refused.mProblem.find("\"Busy Piano\" could not be opened"), std::string::npos) << refused.mProblem;
    ExpectChange(mWatch.Follow(), Change::None);

    mMIDI.mInput.mDevices[0].mOpenResult = BG_MIDIResult::NoError;
    mMIDI.mInput.Plug(0, true);
    ExpectChange(mWatch.Follow(), Change::Connected, "Busy Piano");
    EXPECT_TRUE(mMIDI.Boxes().empty()) << "the watch shows nothing";
}

TEST_F(PianoWatch, ReopeningAfterTheFocusCameBackTellsOnlyWhatChangedMeanwhile)
{
    mMIDI.mInput.mDevices = {{"Digital Piano", BG_MIDITechnology::MidiPort}};
    Start("");
    // Away: the input closed as the game closes it.
    BG_MIDI::Input().Stop();
    BG_MIDI::Input().Close();
    ExpectChange(mWatch.Reopen(), Change::None);
    EXPECT_TRUE(Heard());

    BG_MIDI::Input().Stop();
    BG_MIDI::Input().Close();
    mMIDI.mInput.Plug(0, false);
    ExpectChange(mWatch.Reopen(), Change::Disconnected);
    // The change was taken in by the reopening.
    ExpectChange(mWatch.Follow(), Change::None);
}

}  // namespace
