#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/Error.h"
#include "time/TimeStateArray.h"

namespace {

// The score's table: six states, stay state 3.
BG_TimeStateArray ScoreTable()
{
    BG_TimeStateArray table(6, 3);
    table.SetStateInterval(1, 1000);
    table.SetStateInterval(2, 5000);
    table.SetStateInterval(3, 1);
    table.SetStateInterval(4, 1000);
    return table;
}

BG_StateLifeObject Note(u32 time, u32 life)
{
    BG_StateLifeObject note;
    note.SetTime(time);
    note.SetLife(life);
    return note;
}

TEST(TimeStateArray, ConstructionClampsAndGivesEveryBoundedState1ms)
{
    BG_TimeStateArray one(1, 0);
    EXPECT_EQ(one.mStateNumber, 2u);
    BG_TimeStateArray beyond(4, 9);
    EXPECT_EQ(beyond.mStayState, 3u);
    BG_TimeStateArray table(6, 3);
    EXPECT_EQ(table.mStateTimes, (std::vector<u32>{0xFFFFFFFF, 2, 1, 0, 1, 2}));
}

TEST(TimeStateArray, ScoreTableExample)
{
    const BG_TimeStateArray table = ScoreTable();
    EXPECT_EQ(table.mStateTimes, (std::vector<u32>{0xFFFFFFFF, 6000, 5000, 0, 1, 1001}));
    EXPECT_EQ(table.StateInterval(0), 0xFFFFFFFFu);
    EXPECT_EQ(table.StateInterval(1), 1000u);
    EXPECT_EQ(table.StateInterval(2), 5000u);
    EXPECT_EQ(table.StateInterval(3), 1u);
    EXPECT_EQ(table.StateInterval(4), 1000u);
    EXPECT_EQ(table.StateInterval(5), 0xFFFFFFFFu);
    EXPECT_EQ(table.StateInterval(9), 0xFFFFFFFFu);
    EXPECT_EQ(table.StateInterval(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(table.StateTime(9), 0xFFFFFFFFu);
}

TEST(TimeStateArray, StatesBeyondTheTableChangeNothing)
{
    BG_TimeStateArray table = ScoreTable();
    const std::vector<u32> before = table.mStateTimes;
    table.SetStateInterval(6, 70);
    table.SetStateInterval(0xFFFFFFFFu, 70);
    table.SetStateInterval(5, 70);  // the last state is unbounded
    table.SetStateInterval(0, 70);
    EXPECT_EQ(table.mStateTimes, before);
}

TEST(TimeStateArray, ZeroIntervalOnlyForTheStayState)
{
    BG_TimeStateArray table(6, 3);
    EXPECT_NO_THROW(table.SetStateInterval(3, 0));
    try {
        table.SetStateInterval(1, 0);
        FAIL() << "no error";
    } catch (const BG_Error& e) {
        EXPECT_EQ(e, "BG_TimeStateArray::SetStateInterval: state interval must be >0");
    }
}

struct StateCase {
    u32 now;
    u32 state;
    float position;  // negative: not checked (unbounded states)
};

void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << "now " << c.now;
}

class UpdateStateTable : public ::testing::TestWithParam<StateCase> {};

TEST_P(UpdateStateTable, StateAndPositionAtTime)
{
    const BG_TimeStateArray table = ScoreTable();
    BG_StateLifeObject note = Note(10000, 500);
    const StateCase c = GetParam();
    const u32 distance = table.UpdateState(note, c.now);
    EXPECT_EQ(note.mState, c.state) << "now " << c.now;
    if (c.position >= 0.0f) {
        EXPECT_FLOAT_EQ(note.mPosition, c.position) << "now " << c.now;
    }
    EXPECT_EQ(distance, c.now > 10000 ? c.now - 10000 : 10000 - c.now);
}

INSTANTIATE_TEST_SUITE_P(ScoreTable, UpdateStateTable,
    ::testing::Values(
        StateCase{3999, 0, -1.0f},
        StateCase{4000, 1, 0.0f},
        StateCase{4999, 1, 1.0f},   // last millisecond of a bounded state
        StateCase{4500, 1, 0.5f},
        StateCase{5000, 2, 0.0f},   // T - 5000
        StateCase{9999, 2, 1.0f},
        StateCase{10000, 3, 0.0f},  // now = T
        StateCase{10500, 3, 1.0f},
        StateCase{10501, 4, 0.0f},  // T + L + 1
        StateCase{11500, 4, 1.0f},
        StateCase{11501, 5, -1.0f},
        StateCase{0xFFFF0000u, 5, -1.0f}));

TEST(TimeStateArray, UpdateStateShiftsThePreviousPair)
{
    const BG_TimeStateArray table = ScoreTable();
    BG_StateLifeObject note = Note(10000, 500);
    table.UpdateState(note, 5000);
    table.UpdateState(note, 10000);
    EXPECT_EQ(note.mPreviousState, 2u);
    EXPECT_EQ(note.mState, 3u);
}

TEST(TimeStateArray, TimeOfStateIsTheInverseAndEndsOnTheLastMillisecond)
{
    const BG_TimeStateArray table = ScoreTable();
    const BG_StateLifeObject note = Note(10000, 500);
    EXPECT_EQ(table.TimeOfState(note, 0, 0.5f), 0u);
    EXPECT_EQ(table.TimeOfState(note, 1, 0.0f), 4000u);
    EXPECT_EQ(table.TimeOfState(note, 1, 1.0f), 4999u);
    EXPECT_EQ(table.TimeOfState(note, 2, 0.0f), 5000u);
    EXPECT_EQ(table.TimeOfState(note, 3, 0.0f), 10000u);
    EXPECT_EQ(table.TimeOfState(note, 3, 1.0f), 10500u);
    EXPECT_EQ(table.TimeOfState(note, 4, 0.0f), 10501u);
    EXPECT_EQ(table.TimeOfState(note, 4, 1.0f), 11500u);
    EXPECT_EQ(table.TimeOfState(note, 4, 0.5f), 11001u);
    for (const float bad : {1.5f, -0.1f, std::numeric_limits<float>::quiet_NaN()}) {
        try {
            table.TimeOfState(note, 2, bad);
            FAIL() << "no error for " << bad;
        } catch (const BG_Error& e) {
            EXPECT_EQ(e, "Position is out of range(0-1)");
        }
    }
}

TEST(TimeStateArray, StateTransition)
{
    const BG_TimeStateArray table = ScoreTable();
    BG_StateLifeObject note = Note(10000, 500);
    table.UpdateState(note, 4500);  // recorded in state 1
    EXPECT_EQ(table.StateTransition(note, 3, 9999), 0xFFFFFFFFu);  // still before
    EXPECT_EQ(table.StateTransition(note, 3, 10000), 0u);
    EXPECT_EQ(table.StateTransition(note, 3, 10250), 250u);
    EXPECT_EQ(table.StateTransition(note, 2, 11000), 6000u);  // crossed past it
    EXPECT_EQ(note.mState, 1u);                              // object unchanged
    EXPECT_EQ(table.StateTransition(note, 1, 11000), 0xFFFFFFFFu);  // already there
}

}  // namespace
