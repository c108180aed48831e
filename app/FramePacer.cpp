#include "app/FramePacer.h"

#include <algorithm>

namespace {

constexpr std::int64_t kSecond = 1000000000;

}  // namespace

BG_FramePacer::BG_FramePacer(BG_PacingClock& clock) : mClock(clock), mPeriod(kSecond / kDefaultRate) {}

void BG_FramePacer::SetRefreshRate(std::uint32_t hertz)
{
    mPeriod = kSecond / (hertz != 0 ? hertz : kDefaultRate);
}

void BG_FramePacer::SetSwapWaitsNever()
{
    mSwapWaitsNever = true;
    mMode = Mode::Sleep;
}

void BG_FramePacer::SwapMeasured(std::int64_t begin, std::int64_t end)
{
    mSwapped = true;
    if (mLastSwapEnd >= 0) {
        mWaits[mNext] = end - begin;
        mIntervals[mNext] = end - mLastSwapEnd;
        mNext = (mNext + 1) % kWindow;
        mMeasured = std::min(mMeasured + 1, kWindow);
    }
    mLastSwapEnd = end;
    if (!mSwapWaitsNever && mMeasured == kWindow) {
        Decide();
    }
}

std::int64_t BG_FramePacer::Median(const std::array<std::int64_t, kWindow>& values) const
{
    std::array<std::int64_t, kWindow> sorted = values;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    return sorted[kWindow / 2];
}

void BG_FramePacer::Decide()
{
    switch (mMode) {
    case Mode::Probing:
    case Mode::Swap:
        // Free-running frames that come faster than the display: the swap
        // does not wait for it. Slow frames say nothing either way, and
        // need no sleep.
        if (Median(mIntervals) < mPeriod * 3 / 4) {
            mMode = Mode::Sleep;
            mDeadline = -1;
            mMeasured = 0;
        } else if (mMode == Mode::Probing && Median(mWaits) >= mPeriod / 4) {
            mMode = Mode::Swap;
        }
        break;
    case Mode::Sleep:
        // The swap itself has begun to wait for most of a period: the
        // display paces the frames, and sleeping as well would lose some.
        if (Median(mWaits) >= mPeriod / 2) {
            mMode = Mode::Swap;
            mMeasured = 0;
        }
        break;
    }
}

void BG_FramePacer::EndFrame()
{
    const bool swapped = mSwapped;
    mSwapped = false;
    if (swapped && mMode == Mode::Swap) {
        return;
    }
    if (swapped && mMode == Mode::Probing && !mSwapWaitsNever) {
        // Not decided yet: a few free frames show what the swap does.
        return;
    }
    const std::int64_t now = mClock.Now();
    std::int64_t next = mDeadline < 0 ? now + mPeriod : mDeadline + mPeriod;
    if (next < now) {
        // Later than the next deadline (a long load, a slow frame, a stalled
        // machine): start at once and count on from here, rather than race
        // through frames to catch up.
        next = now;
    }
    mDeadline = next;
    mClock.SleepUntil(mDeadline);
}
