// The input thread echoes the learner's keys and queues them while the frame
// loop takes them into the keyboard model, plays the song and strikes wrong
// keys again: every message must go out on the channel of its sender, and
// nothing may be left sounding.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <thread>

#include "midi/FakeMIDISystem.h"
#include "midi/MusicBox.h"
#include "midi/QueuedKeyboardGame.h"

namespace {

constexpr u32 kFirstKey = 60;    // the learner plays 60..71
constexpr u32 kFirstSongNote = 30;  // the music box plays 30..39

TEST(EchoStressTest, EveryMessageOnItsChannelAndNothingLeftSounding)
{
    FakeMIDISystem system;
    system.OpenOneOfEach();
    BG_Keyboard keyboard;
    BG_MusicBox box;
    BG_QueuedKeyboardGame game(keyboard);
    BG_SetMIDINoteReceiver(&game);
    keyboard.ResetKeys();
    box.Reset();

    // Both sides start together, so that the keys arrive while frames run.
    std::latch start(2);
    std::atomic<bool> done{false};
    std::thread piano([&] {
        start.arrive_and_wait();
        for (u32 round = 0; round < 10000; ++round) {
            const u32 key = kFirstKey + round % 12;
            const u32 channel = round % 16;  // pianos send on any channel
            system.mInput.Deliver(Msg(0x90 | channel, key, 1 + round % 127));
            if (round % 3 == 0) {
                std::this_thread::yield();
            }
            system.mInput.Deliver(round % 2 ? Msg(0x80 | channel, key, 40) : Msg(0x90 | channel, key, 0));
        }
        done = true;
    });

    u32 frame = 0;
    start.arrive_and_wait();
    // At least one frame, however quickly the piano side finishes.
    do {
        game.TakeNotes();
        keyboard.UpdateKeys();
        for (u32 key = kFirstKey; key < kFirstKey + 12; ++key) {
            if (keyboard.WrongKeyDown(key) && keyboard.KeyPressed(key)) {
                keyboard.SetFailureKey(key);
            }
        }
        // The piano may have let a key go since the frame took its notes:
        // strike keys from an older view too, as a late judge would.
        keyboard.SetFailureKey(kFirstKey + frame % 12);
        box.StopSoundNote(kFirstSongNote + (frame + 9) % 10);
        box.SetSoundNote(kFirstSongNote + frame % 10, 80);
        box.Flush();
        ++frame;
    } while (!done);
    piano.join();
    keyboard.ResetKeys();
    box.Reset();

    std::map<std::pair<u32, u32>, bool> sounding;
    u32 notes = 0;
    for (u32 message : system.mOutput.Sent()) {
        const u32 kind = message & 0xF0;
        const u32 channel = message & 0x0F;
        const u32 note = (message >> 8) & 0xFF;
        const u32 velocity = (message >> 16) & 0xFF;
        if (kind == 0xC0) {
            EXPECT_TRUE((channel == 1 && note == 1) || (channel == 5 && note == 8) || (channel == 2 && note == 1))
                << std::hex << message;
            continue;
        }
        ASSERT_TRUE(kind == 0x90 || kind == 0x80) << std::hex << message;
        if (note >= kFirstKey) {
            ASSERT_TRUE(channel == 1 || channel == 5) << std::hex << message;
        } else {
            ASSERT_EQ(channel, 2u) << std::hex << message;
        }
        sounding[{channel, note}] = kind == 0x90 && velocity > 0;
        ++notes;
    }
    EXPECT_GT(notes, 20000u);
    EXPECT_GT(frame, 0u);
    for (const auto& [where, on] : sounding) {
        EXPECT_FALSE(on) << "left sounding: channel " << where.first << " note " << where.second;
    }
}

}  // namespace
