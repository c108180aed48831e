// A small song built in code, prepared as the game prepares a loaded song
// and played frame by frame in every hand mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ScoreBuilder.h"

namespace {

constexpr u32 kFrameMs = 16;

// Every object is in the list of the state its time gives at the score's
// time, each list in time order.
void ExpectListsCurrent(BG_StaffObjectArray& score)
{
    for (u32 state = 0; state < kScoreStateNumber; ++state) {
        u32 previous = 0;
        for (const BG_StaffObject* object : score.mStateLists[state]) {
            BG_StateLifeObject fresh;
            fresh.mTime = object->mTime;
            fresh.mLife = object->mLife;
            score.UpdateState(fresh, score.mTime);
            ASSERT_EQ(fresh.mState, state) << object->Name() << " at " << object->mTime << ", now " << score.mTime;
            ASSERT_EQ(object->mState, state) << object->Name() << " at " << object->mTime;
            ASSERT_GE(object->mTime, previous) << "state list " << state << " out of order";
            previous = object->mTime;
        }
    }
}

// 10 ms per unit, 4 beats of a quarter: measures of 640 ms; the song ends
// at 128 units (1280 ms).
class SongRun : public ::testing::Test {
protected:
    SongRun()
    {
        score.SetBitDuration(16);
        score.SetTaktBitNumber(4);
        score.SetTimeCompression(10);
        rightChord = AddChord(score, 0, 16, 0, {{72}, {76}});
        leftChord = AddChord(score, 0, 32, 1, {{48}});
        AddRest(score, 16, 16, 0);
        AddTriol(score, 32, 16, 24, 0, 0);
        triplet[0] = AddChord(score, 0, 8, 0, {{74}});
        triplet[1] = AddChord(score, 8, 8, 0, {{76}});
        triplet[2] = AddChord(score, 16, 8, 0, {{77}});
        AddTriol(score, 32, 16, 24, 0, 1);
        AddObject<BG_KeySwitchObject>(score, 32, 1);
        switchedChord = AddChord(score, 32, 32, 1, {{60}});
        AddOctave(score, 64, 0, 1, 1);
        octaveChord = AddChord(score, 64, 16, 0, {{84}});
        AddOctave(score, 80, 0, 0, 0);
        AddChord(score, 80, 16, 0, {{72}});
        AddChord(score, 64, 32, 1, {{43}});
        lastChord = AddChord(score, 96, 32, 1, {{36}});
        score.Rebuild();
        score.ArrangeObjects();
    }

    std::vector<BG_StaffNote*> DueNotes()
    {
        std::vector<BG_StaffNote*> notes;
        for (BG_StaffObject* object : score.mStateLists[kStateDue]) {
            if (object->IsNote()) {
                notes.push_back(static_cast<BG_StaffNote*>(object));
            }
        }
        return notes;
    }

    // The game's part of a frame: automatic notes are played by the game,
    // the learner's notes only when the learner plays.
    void JudgeFrame(bool learnerPlays)
    {
        for (BG_StaffNote* note : DueNotes()) {
            if (note->mAutomatic || learnerPlays) {
                note->mDone = 1;
            }
        }
    }

    // Runs until the score is finished or stands still for 10 frames.
    // Answers the times the frames ended at.
    std::vector<u32> Play(bool learnerPlays, u32 maxFrames = 1000)
    {
        std::vector<u32> times;
        u32 still = 0;
        for (u32 frame = 0; frame < maxFrames && !score.IsFinished() && still < 10; ++frame) {
            JudgeFrame(learnerPlays);
            const u32 before = score.mTime;
            score.RunInterval(kFrameMs);
            EXPECT_LE(score.mTime - before, kFrameMs);
            still = score.mTime == before ? still + 1 : 0;
            times.push_back(score.mTime);
            if (frame % 7 == 0) {
                ExpectListsConsistent();
            }
        }
        return times;
    }

    void ExpectListsConsistent() { ExpectListsCurrent(score); }

    BG_StaffObjectArray score;
    BG_MusicNoteAccord* rightChord;
    BG_MusicNoteAccord* leftChord;
    BG_MusicNoteAccord* triplet[3];
    BG_MusicNoteAccord* switchedChord;
    BG_MusicNoteAccord* octaveChord;
    BG_MusicNoteAccord* lastChord;
};

}  // namespace

TEST_F(SongRun, PreparedAsLoaded)
{
    EXPECT_EQ(score.mSongEnd, 128u);
    EXPECT_EQ(score.mTactCount, 2u);
    EXPECT_EQ(score.EndTime(), 1280u);
    EXPECT_EQ(triplet[1]->mTime, 373u);
    EXPECT_EQ(triplet[2]->mLife, 54u);
    EXPECT_EQ(switchedChord->LowestNote()->mKeySwitched, 1u);
    EXPECT_EQ(switchedChord->LowestNote()->Line(), 23u);
    EXPECT_EQ(octaveChord->LowestNote()->Line(), 42u);
    EXPECT_EQ(lastChord->LowestNote()->mKeySwitched, 1u) << "no second clef change";
    // The measure at 640 ms on the treble staff begins with the mark.
    EXPECT_FALSE(score.mTacts[3]->mOctave);
    u32 notes = 0;
    for (const BG_StaffObjectList& list : score.mStateLists) {
        for (const BG_StaffObject* object : list) {
            notes += object->IsNote() ? 1 : 0;
        }
    }
    EXPECT_EQ(notes, 11u);
    ExpectListsConsistent();
}

TEST_F(SongRun, PlayableNotesInEveryHandMode)
{
    struct Case {
        u32 mode;
        u32 playable;
    };
    for (const Case c : {Case{0, 0}, Case{1, 4}, Case{2, 7}, Case{3, 11}}) {
        score.SetHandMode(c.mode);
        score.Start();
        EXPECT_EQ(score.mPlayableNotes, c.playable) << "hand mode " << c.mode;
    }
    // Only the part between the limits: 160 ms to 640 ms.
    score.SetHandMode(3);
    score.SetStartLocation(16);
    score.SetEndLocation(64);
    // The left chord still sounding at the start, the triplet, and the left
    // chord that ends on the end limit.
    EXPECT_EQ(score.mPlayableNotes, 5u);
}

TEST_F(SongRun, EveryHandModePlayedThroughByAPerfectLearner)
{
    std::set<u32> dueTimes;
    for (const BG_StaffObjectList& list : score.mStateLists) {
        for (const BG_StaffObject* object : list) {
            dueTimes.insert(object->mTime);
        }
    }
    dueTimes.erase(0);
    for (const u32 mode : {0u, 1u, 2u, 3u}) {
        score.SetHandMode(mode);
        score.Start();
        const std::vector<u32> times = Play(true);
        ASSERT_FALSE(times.empty());
        EXPECT_EQ(times.back(), 1280u) << "hand mode " << mode;
        EXPECT_TRUE(score.IsFinished());
        // The score landed on every moment at which something became due.
        for (const u32 due : dueTimes) {
            if (due <= 1280) {
                EXPECT_TRUE(std::find(times.begin(), times.end(), due) != times.end())
                    << "hand mode " << mode << " passed over " << due;
            }
        }
        ExpectListsConsistent();
        EXPECT_EQ(score.RunInterval(kFrameMs), 0u);
    }
}

TEST_F(SongRun, WaitsForTheLearnersHand)
{
    struct Case {
        u32 mode;
        u32 haltsAt;  // the last millisecond of the learner's first note
        u32 waitingNotes;
    };
    // Right chord: 0 to 160 ms; left chord: 0 to 320 ms, when the switched
    // left chord becomes due as well.
    for (const Case c : {Case{1, 320, 2}, Case{2, 160, 2}, Case{3, 160, 3}}) {
        score.SetHandMode(c.mode);
        score.Start();
        const std::vector<u32> times = Play(false);
        EXPECT_EQ(score.mTime, c.haltsAt) << "hand mode " << c.mode;
        EXPECT_FALSE(score.IsFinished());
        u32 waiting = 0;
        for (const BG_StaffNote* note : DueNotes()) {
            waiting += note->mDone ? 0 : 1;
            EXPECT_EQ(note->mState, kStateDue);
        }
        EXPECT_EQ(waiting, c.waitingNotes) << "hand mode " << c.mode;
        ExpectListsConsistent();

        // Once the learner plays, the song runs to its end.
        Play(true);
        EXPECT_EQ(score.mTime, 1280u) << "hand mode " << c.mode;
    }
    // With the game playing every note nothing waits.
    score.SetHandMode(0);
    score.Start();
    Play(false);
    EXPECT_EQ(score.mTime, 1280u);
}

TEST_F(SongRun, TripletNoteDueListAndHalt)
{
    // The learner plays everything but the second triplet note.
    score.SetHandMode(2);
    score.Start();
    BG_StaffNote* waiting = triplet[1]->LowestNote();
    for (u32 frame = 0; frame < 200 && !score.IsFinished(); ++frame) {
        for (BG_StaffNote* note : DueNotes()) {
            if (note != waiting) {
                note->mDone = 1;
            }
        }
        score.RunInterval(kFrameMs);
    }
    EXPECT_EQ(score.mTime, 373u + 53u) << "the last millisecond of the note's due state";
    EXPECT_EQ(waiting->mState, kStateDue);
    EXPECT_FLOAT_EQ(waiting->mPosition, 1.0f);
    // The next triplet note has become due at the same moment.
    const std::vector<BG_StaffNote*> due = DueNotes();
    EXPECT_TRUE(std::find(due.begin(), due.end(), triplet[2]->LowestNote()) != due.end());
}

TEST_F(SongRun, JumpsAndStartInTheRange)
{
    score.SetHandMode(3);
    score.SetStartLocation(64);
    score.Start();
    EXPECT_EQ(score.mTime, 640u);
    EXPECT_EQ(rightChord->LowestNote()->mDone, 1u) << "notes before the start count as passed";
    EXPECT_EQ(octaveChord->LowestNote()->mState, kStateDue);
    ExpectListsConsistent();
    score.SetTime(0);
    ExpectListsConsistent();
    EXPECT_EQ(rightChord->LowestNote()->mState, kStateDue);
    EXPECT_EQ(rightChord->LowestNote()->mDone, 0u);
}

TEST(LongSong, ListsStayCurrentWhileObjectsComeFromFarAhead)
{
    // 64 measures of 640 ms: most objects start more than 6 s ahead.
    BG_StaffObjectArray score;
    score.SetBitDuration(16);
    score.SetTimeCompression(10);
    std::set<u32> dueTimes;
    for (u32 location = 0; location < 64 * 64; location += 8) {
        AddChord(score, location, 8, 0, {{60 + (location / 8) % 5}, {72}});
        if (location % 16 == 0) {
            AddChord(score, location, 16, 1, {{36 + location % 7}});
        }
        dueTimes.insert(location * 10);
    }
    score.Rebuild();
    score.ArrangeObjects();
    score.SetHandMode(3);
    score.Start();
    std::set<u32> landed = {score.mTime};
    for (u32 frame = 0; frame < 5000 && !score.IsFinished(); ++frame) {
        for (BG_StaffObject* object : score.mStateLists[kStateDue]) {
            if (object->IsNote()) {
                static_cast<BG_StaffNote*>(object)->mDone = 1;
            }
        }
        score.RunInterval(kFrameMs);
        landed.insert(score.mTime);
        if (frame % 97 == 0) {
            ExpectListsCurrent(score);
        }
        if (frame == 1500) {
            // A jump back, then on again from there.
            score.SetTime(4000);
            ExpectListsCurrent(score);
        }
    }
    EXPECT_TRUE(score.IsFinished());
    EXPECT_EQ(score.mTime, 40960u);
    ExpectListsCurrent(score);
    for (const u32 due : dueTimes) {
        EXPECT_TRUE(landed.count(due)) << "passed over " << due;
    }
}
