// The game's one input queue: computer keys and piano notes in the order they
// came, each stamped with the frame clock's time. The platform side fills it
// from any thread (the window procedure, the MIDI input thread, the driver);
// the frame loop empties it whole at the start of each frame.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "base/Types.h"

struct BG_CounterSource;

enum class BG_InputKind {
    KeyDown,  // mCode: the virtual-key code
    KeyUp,
    NoteOn,  // mCode: the MIDI note; mVelocity 1 to 127
    NoteOff,
};

struct BG_InputEvent {
    BG_InputKind mKind = BG_InputKind::KeyDown;
    u32 mCode = 0;
    u32 mVelocity = 0;
    u32 mTime = 0;  // milliseconds on the frame clock's counter
};

class BG_InputQueue {
public:
    // The counter outlives the queue and may be read from any thread.
    explicit BG_InputQueue(BG_CounterSource& clock);

    // From any thread.
    void Push(BG_InputKind kind, u32 code, u32 velocity = 0);
    // Hands over everything queued, oldest first, and empties the queue.
    // `events` is replaced; its room is kept for the next time.
    void TakeAll(std::vector<BG_InputEvent>& events);

private:
    u32 Now();

    BG_CounterSource& mClock;
    i64 mFrequency = 1000;
    std::mutex mLock;
    std::vector<BG_InputEvent> mEvents;
    std::atomic<bool> mWaiting{false};
};
