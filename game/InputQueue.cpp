#include "game/InputQueue.h"

#include "time/Clock.h"

BG_InputQueue::BG_InputQueue(BG_CounterSource& clock) : mClock(clock)
{
    i64 frequency = 0;
    if (mClock.Frequency(frequency) && frequency > 0) {
        mFrequency = frequency;
    }
}

u32 BG_InputQueue::Now()
{
    // In 128 bits, as the frame clock does, so that no counter value overflows.
    const __int128 ms = static_cast<__int128>(mClock.Read()) * 1000 / mFrequency;
    return static_cast<u32>(static_cast<u64>(ms));
}

void BG_InputQueue::Push(BG_InputKind kind, u32 code, u32 velocity)
{
    const BG_InputEvent event{kind, code, velocity, Now()};
    std::lock_guard<std::mutex> guard(mLock);
    mEvents.push_back(event);
    mWaiting.store(true, std::memory_order_release);
}

void BG_InputQueue::TakeAll(std::vector<BG_InputEvent>& events)
{
    events.clear();
    // Most frames find nothing: they leave the lock to the input thread.
    if (!mWaiting.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard<std::mutex> guard(mLock);
    events.swap(mEvents);
    mWaiting.store(false, std::memory_order_relaxed);
}
