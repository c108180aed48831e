// The input queue: everything in the order it came, from any thread, each
// event stamped with the frame clock's milliseconds.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "game/FakeGameHost.h"
#include "game/InputQueue.h"

namespace {

TEST(InputQueue, HandsOverEverythingInOrderWithItsTimeAndEmpties)
{
    BG_VirtualCounter clock(1000000);  // microseconds, as the steady clock counts
    BG_InputQueue queue(clock);
    clock.mNow = 1500;
    queue.Push(BG_InputKind::KeyDown, 0x28);
    clock.mNow = 2999;
    queue.Push(BG_InputKind::NoteOn, 60, 100);
    clock.mNow = 4294967296000 + 7000;  // the stamp runs on modulo 2^32 ms
    queue.Push(BG_InputKind::KeyUp, 0x28);
    std::vector<BG_InputEvent> events{{BG_InputKind::NoteOff, 1, 0, 0}};  // replaced, not added to
    queue.TakeAll(events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].mKind, BG_InputKind::KeyDown);
    EXPECT_EQ(events[0].mCode, 0x28u);
    EXPECT_EQ(events[0].mTime, 1u);
    EXPECT_EQ(events[1].mKind, BG_InputKind::NoteOn);
    EXPECT_EQ(events[1].mVelocity, 100u);
    EXPECT_EQ(events[1].mTime, 2u);
    EXPECT_EQ(events[2].mKind, BG_InputKind::KeyUp);
    EXPECT_EQ(events[2].mTime, 7u);
    queue.TakeAll(events);
    EXPECT_TRUE(events.empty());
}

TEST(InputQueue, EachThreadsEventsKeepTheirOrder)
{
    BG_VirtualCounter clock;
    BG_InputQueue queue(clock);
    constexpr u32 kEach = 5000;
    std::thread piano([&] {
        for (u32 i = 0; i < kEach; ++i) {
            queue.Push(BG_InputKind::NoteOn, i % 128, 1 + i % 127);
        }
    });
    std::vector<BG_InputEvent> all;
    std::vector<BG_InputEvent> taken;
    for (u32 i = 0; i < kEach; ++i) {
        queue.Push(BG_InputKind::KeyDown, i % 256);
        if (i % 500 == 0) {
            queue.TakeAll(taken);
            all.insert(all.end(), taken.begin(), taken.end());
        }
    }
    piano.join();
    queue.TakeAll(taken);
    all.insert(all.end(), taken.begin(), taken.end());
    ASSERT_EQ(all.size(), 2 * kEach);
    u32 notes = 0;
    u32 keys = 0;
    for (const BG_InputEvent& event : all) {
        if (event.mKind == BG_InputKind::NoteOn) {
            EXPECT_EQ(event.mCode, notes++ % 128);
        } else {
            EXPECT_EQ(event.mCode, keys++ % 256);
        }
    }
}

}  // namespace
