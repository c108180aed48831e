#include <gtest/gtest.h>

#include "base/Error.h"
#include "midi/FakeMIDISystem.h"
#include "midi/Metronome.h"
#include "midi/MusicBox.h"

namespace {

class MusicBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSystem.OpenOneOfEach();
    }
    std::vector<u32> Sent() { return mSystem.mOutput.Sent(); }

    FakeMIDISystem mSystem;
    BG_MusicBox mBox;
};

TEST_F(MusicBoxTest, StartsOnChannel2WithBrightPiano)
{
    EXPECT_EQ(mBox.mChannel, 2u);
    EXPECT_EQ(mBox.mProgram, 1u);
}

TEST_F(MusicBoxTest, NoteStartsOnceAndIsNotStruckAgain)
{
    EXPECT_EQ(mBox.SetSoundNote(60, 80), 1u);
    mBox.Flush();
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x92, 60, 80)}));
    EXPECT_EQ(mBox.SetSoundNote(60, 100), 0u);
    mBox.Flush();
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(MusicBoxTest, StoppingASoundingNoteSendsOneNoteOff)
{
    mBox.SetSoundNote(60, 80);
    mBox.Flush();
    mSystem.mOutput.ClearSent();
    EXPECT_EQ(mBox.SetSoundNote(60, 0), 1u);
    mBox.Flush();
    mBox.Flush();
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x82, 60, 64)}));
    EXPECT_EQ(mBox.SetSoundNote(60, 0), 0u);
}

TEST_F(MusicBoxTest, StopAndRestartInOnePassRestrikes)
{
    mBox.SetSoundNote(60, 80);
    mBox.Flush();
    mSystem.mOutput.ClearSent();
    mBox.SetSoundNote(60, 0);
    mBox.SetSoundNote(60, 90);
    mBox.Flush();
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x82, 60, 64), Msg(0x92, 60, 90)}));
}

TEST_F(MusicBoxTest, StopSoundNoteOnlyStopsSoundingNotes)
{
    mBox.StopSoundNote(40);
    mBox.Flush();
    EXPECT_TRUE(Sent().empty());
    mBox.SetSoundNote(40, 70);
    mBox.Flush();
    mBox.StopSoundNote(40);
    mBox.Flush();
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x92, 40, 70), Msg(0x82, 40, 64)}));
}

TEST_F(MusicBoxTest, ResetWithNothingSoundingSendsOnlyTheProgram)
{
    mBox.SetSoundNote(50, 70);  // pending, never sent: nothing to stop
    mBox.Reset();
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0xC2, 1)}));
    mBox.Flush();
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(MusicBoxTest, ResetStopsEverySoundingNoteIncludingPendingStops)
{
    mBox.SetSoundNote(48, 70);
    mBox.SetSoundNote(52, 70);
    mBox.SetSoundNote(55, 70);
    mBox.Flush();
    mBox.SetSoundNote(52, 0);   // stop pending
    mBox.SetSoundNote(55, 0);   // restart pending
    mBox.SetSoundNote(55, 90);
    mSystem.mOutput.ClearSent();
    mBox.Reset();
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0xC2, 1), Msg(0x82, 48, 64), Msg(0x82, 52, 64), Msg(0x82, 55, 64)}));
    mSystem.mOutput.ClearSent();
    mBox.Flush();
    mBox.Reset();
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0xC2, 1)}));
}

TEST_F(MusicBoxTest, NotesAbove127AreErrors)
{
    EXPECT_THROW(mBox.SetSoundNote(128, 10), BG_Error);
    try {
        mBox.SetSoundNote(128, 10);
    } catch (const BG_Error& error) {
        EXPECT_EQ(std::string(error), "BG_MusicBox::SetSoundNote:/n Note is out of range");
    }
    EXPECT_THROW(mBox.StopSoundNote(128), BG_Error);
}

TEST_F(MusicBoxTest, TablesChangeWhileTheOutputIsClosed)
{
    BG_MIDI::Output().Close();
    EXPECT_EQ(mBox.SetSoundNote(60, 80), 1u);
    mBox.Flush();
    EXPECT_EQ(mBox.Entry(60).mVelocity, 80u);
    EXPECT_EQ(mBox.Entry(60).mChanged, 0u);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MusicBoxTest, MetronomeStrikesAtEachBeat)
{
    std::vector<u32> strikes;
    {
        BG_Metronome metronome(1000);
        EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0xC3, 115)}));
        metronome.Start();
        for (u32 step = 1; step <= 5; ++step) {
            mSystem.mOutput.ClearSent();
            metronome.RunInterval(400);
            if (!Sent().empty()) {
                EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x83, 60, 64), Msg(0x93, 60, 64)}));
                strikes.push_back(metronome.mTime);
            }
        }
        EXPECT_EQ(metronome.mBeats, 3u);
        mSystem.mOutput.ClearSent();
    }
    EXPECT_EQ(strikes, (std::vector<u32>{400, 1200, 2000}));
    EXPECT_EQ(Sent(), (std::vector<u32>{Msg(0x83, 60, 64)}));  // the destructor's release
}

TEST_F(MusicBoxTest, MetronomeSkipsBeatsOfALongFrameAndRestarts)
{
    BG_Metronome metronome(500);
    metronome.Start();
    metronome.RunInterval(10);
    metronome.RunInterval(2000);  // beats 2 to 5 at once: one strike
    EXPECT_EQ(metronome.mBeats, 5u);
    metronome.Start();
    EXPECT_EQ(metronome.mBeats, 0u);
    EXPECT_EQ(metronome.mTime, 0u);
    EXPECT_THROW(BG_Metronome(0), BG_Error);
}

}  // namespace
