#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "ScoreBuilder.h"

namespace {

std::unique_ptr<BG_MusicNote> Note(u32 pitch, u32 time, u32 left = 0)
{
    auto note = std::make_unique<BG_MusicNote>();
    note->SetNote(pitch, 0);
    note->SetTime(time);
    note->SetLeft(left);
    return note;
}

std::vector<const BG_StaffObject*> Order(BG_StaffObjectList& list)
{
    std::vector<const BG_StaffObject*> order;
    for (BG_StaffObject* object = list.First(); object; object = list.Next()) {
        order.push_back(object);
    }
    return order;
}

}  // namespace

TEST(StaffObjectList, SecondsAtOneMomentEndSortedAndAlternating)
{
    // Lines 35, 36, 37 (pitches 60, 62, 64) in every order of adding.
    std::array<u32, 3> pitches = {60, 62, 64};
    do {
        std::vector<std::unique_ptr<BG_MusicNote>> notes;
        BG_StaffObjectList list;
        for (const u32 pitch : pitches) {
            notes.push_back(Note(pitch, 100));
            ASSERT_EQ(list.AddSorted(notes.back().get()), 1u);
        }
        std::vector<u32> order;
        std::vector<u32> shifted;
        for (BG_StaffObject* object = list.First(); object; object = list.Next()) {
            const auto* note = static_cast<BG_MusicNote*>(object);
            order.push_back(note->mNote);
            shifted.push_back(note->mShifted);
        }
        EXPECT_EQ(order, (std::vector<u32>{60, 62, 64}));
        EXPECT_EQ(shifted, (std::vector<u32>{0, 1, 0}))
            << "added " << pitches[0] << " " << pitches[1] << " " << pitches[2];
    } while (std::next_permutation(pitches.begin(), pitches.end()));
}

TEST(StaffObjectList, OrderAtOneMomentAndCollisions)
{
    auto lowNote = Note(48, 100, 1);
    auto sameLine = Note(48, 100, 1);
    auto rightNote = Note(48, 100, 0);
    BG_PauseObject rest;
    rest.SetTime(100);
    BG_PauseObject sameHandRest;
    sameHandRest.SetTime(100);
    BG_PauseObject otherHandRest;
    otherHandRest.SetTime(100);
    otherHandRest.SetLeft(1);
    BG_TactObject tact(64, 0, 0);
    tact.SetTime(100);
    BG_LimitObject early;
    early.SetTime(50);
    BG_LimitObject late;
    late.SetTime(200);

    BG_StaffObjectList list;
    EXPECT_EQ(list.AddSorted(lowNote.get()), 1u);
    EXPECT_EQ(list.AddSorted(&late), 1u);
    EXPECT_EQ(list.AddSorted(&rest), 1u);
    EXPECT_EQ(list.AddSorted(rightNote.get()), 1u);
    EXPECT_EQ(list.AddSorted(&tact), 1u);
    EXPECT_EQ(list.AddSorted(&early), 1u);
    EXPECT_EQ(list.AddSorted(sameLine.get()), 0u);
    EXPECT_EQ(list.AddSorted(&sameHandRest), 0u);
    EXPECT_EQ(list.AddSorted(&otherHandRest), 1u);

    // Notes of the two hands are not ordered among each other: a note
    // passes the other hand's notes back to the rests.
    const std::vector<const BG_StaffObject*> expected = {&early, &tact, &rest, &otherHandRest,
                                                         rightNote.get(), lowNote.get(), &late};
    EXPECT_EQ(Order(list), expected);
    EXPECT_EQ(list.Contains(sameLine.get()), 0u);
}

TEST(StaffObjectList, CursorNotesAndRemoval)
{
    BG_TactObject tact(64, 0, 0);
    BG_PauseObject rest;
    rest.SetTime(10);
    BG_StaffObjectList list;
    list.Append(&tact);
    list.Append(&rest);
    EXPECT_EQ(list.FirstNote(), nullptr);
    EXPECT_EQ(list.LastNote(), nullptr);
    EXPECT_EQ(list.FirstUndoneNote(), nullptr);

    auto first = Note(60, 20);
    auto second = Note(62, 30);
    first->mDone = 1;
    list.Append(first.get());
    list.Append(second.get());
    EXPECT_EQ(list.FirstNote(), first.get());
    EXPECT_EQ(list.NextNote(), second.get());
    EXPECT_EQ(list.NextNote(), nullptr);
    EXPECT_EQ(list.LastNote(), second.get());
    EXPECT_EQ(list.PrevNote(), first.get());
    EXPECT_EQ(list.PrevNote(), nullptr);
    EXPECT_EQ(list.FirstUndoneNote(), second.get());
    EXPECT_EQ(list.Last(), second.get());
    EXPECT_EQ(list.Prev(), first.get());

    EXPECT_EQ(list.Contains(&rest), 1u);
    EXPECT_EQ(list.RemoveCurrent(), &rest);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.RemoveCurrent(), nullptr);
    EXPECT_EQ(list.Count(), 3u);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
}

TEST(StaffObjectList, MoveSortedKeepsTheObjectAndOrder)
{
    auto a = Note(60, 100);
    auto b = Note(64, 300);
    auto moving = Note(62, 200);
    BG_StaffObjectList from;
    BG_StaffObjectList to;
    from.Append(moving.get());
    to.AddSorted(a.get());
    to.AddSorted(b.get());
    EXPECT_EQ(from.MoveSorted(from.begin(), to), 1u);
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(Order(to), (std::vector<const BG_StaffObject*>{a.get(), moving.get(), b.get()}));

    // A collision still keeps the object in the target list.
    auto twin = Note(62, 200);
    from.Append(twin.get());
    EXPECT_EQ(from.MoveSorted(from.begin(), to), 0u);
    EXPECT_EQ(to.Count(), 4u);
    EXPECT_EQ(to.Contains(twin.get()), 1u);
}

TEST(StaffObjectList, ObjectsAddedInTimeOrderGoBeforeTheRestsAndNotesOfTheirMoment)
{
    // Notes and rests first, then measures and limits added in time order,
    // as the measures of a song are: each goes after the others of its
    // moment, before that moment's rests and notes.
    std::vector<std::unique_ptr<BG_MusicNote>> notes;
    std::vector<std::unique_ptr<BG_PauseObject>> rests;
    std::vector<std::unique_ptr<BG_StaffObject>> others;
    BG_StaffObjectList list;
    for (u32 time = 0; time <= 100; time += 10) {
        notes.push_back(Note(60, time));
        list.AddSorted(notes.back().get());
        if (time % 20 == 0) {
            rests.push_back(std::make_unique<BG_PauseObject>());
            rests.back()->SetTime(time);
            rests.back()->SetLeft(1);
            list.AddSorted(rests.back().get());
        }
    }
    for (const u32 time : {0u, 0u, 15u, 20u, 20u, 40u, 95u, 100u, 100u}) {
        others.push_back(std::make_unique<BG_TactObject>(64, 0, 0));
        others.back()->SetTime(time);
        EXPECT_EQ(list.AddSorted(others.back().get()), 1u);
    }
    std::vector<const BG_StaffObject*> expected;
    for (u32 time = 0; time <= 100; time += 5) {
        for (const auto& other : others) {
            if (other->mTime == time) {
                expected.push_back(other.get());
            }
        }
        for (const auto& rest : rests) {
            if (rest->mTime == time) {
                expected.push_back(rest.get());
            }
        }
        for (const auto& note : notes) {
            if (note->mTime == time) {
                expected.push_back(note.get());
            }
        }
    }
    EXPECT_EQ(Order(list), expected);

    // Taking out the object placed last leaves a list that still sorts.
    EXPECT_EQ(list.Contains(others.back().get()), 1u);
    list.RemoveCurrent();
    auto late = std::make_unique<BG_LimitObject>();
    late->SetTime(30);
    list.AddSorted(late.get());
    EXPECT_EQ(list.Contains(late.get()), 1u);
    EXPECT_EQ(list.Next(), notes[3].get());
}

// A song written hand by hand: each hand in time order, the right first.
// Every later object is placed by the rules of its moment (a note passes
// the other hand's notes, a rest passes notes, a measure passes rests and
// notes), wherever the element added before it stands; removing that
// element leaves the list sorting as before.
TEST(StaffObjectList, HandByHandSongsSortByTheRulesOfEachMoment)
{
    std::vector<std::unique_ptr<BG_MusicNote>> right;
    std::vector<std::unique_ptr<BG_MusicNote>> left;
    BG_StaffObjectList list;
    for (const u32 time : {0u, 10u, 20u, 30u}) {
        right.push_back(Note(72, time, 0));
        ASSERT_EQ(list.AddSorted(right.back().get()), 1u);
    }
    for (const u32 time : {0u, 10u, 20u, 30u}) {
        left.push_back(Note(48, time, 1));
        ASSERT_EQ(list.AddSorted(left.back().get()), 1u);
    }
    BG_PauseObject rest;
    rest.SetTime(10);
    ASSERT_EQ(list.AddSorted(&rest), 1u);
    BG_TactObject tact(64, 0, 0);
    tact.SetTime(20);
    ASSERT_EQ(list.AddSorted(&tact), 1u);
    EXPECT_EQ(Order(list), (std::vector<const BG_StaffObject*>{left[0].get(), right[0].get(), &rest, left[1].get(),
                                                                right[1].get(), &tact, left[2].get(), right[2].get(),
                                                                left[3].get(), right[3].get()}));

    ASSERT_EQ(list.Contains(&tact), 1u);
    list.RemoveCurrent();
    auto twin = Note(48, 20, 1);
    EXPECT_EQ(list.AddSorted(twin.get()), 0u) << "the left note at 20 is still found";
    auto late = Note(50, 25, 1);
    ASSERT_EQ(list.AddSorted(late.get()), 1u);
    EXPECT_EQ(Order(list), (std::vector<const BG_StaffObject*>{left[0].get(), right[0].get(), &rest, left[1].get(),
                                                                right[1].get(), left[2].get(), right[2].get(),
                                                                late.get(), left[3].get(), right[3].get()}));
}
