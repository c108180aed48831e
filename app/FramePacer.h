// Keeps the frame loop at the display's rate. Where the buffer swap waits
// for the display (vsync honoured), the loop runs free and the swap paces
// it; where it does not (Xvfb, drivers that refuse or ignore the swap
// interval, remote desktops), the loop sleeps to absolute deadlines one
// refresh period apart, so it neither spins the CPU nor drifts.
//
// Whether the swap waits is measured, never assumed: the time each swap
// takes (with the frame's drawing already finished) is watched over the
// last frames, and the pacer switches when they tell otherwise.
#pragma once

#include <array>
#include <cstdint>

#include "platform/PacingClock.h"

class BG_FramePacer {
public:
    static constexpr std::uint32_t kDefaultRate = 60;  // Hz, when the display tells none
    static constexpr int kWindow = 16;                 // frames each decision looks at

    explicit BG_FramePacer(BG_PacingClock& clock);

    // The display's refresh rate; 0 (unknown) means kDefaultRate.
    void SetRefreshRate(std::uint32_t hertz);
    // The swap interval was refused: no frame is ever paced by the swap.
    void SetSwapWaitsNever();
    // One frame's swap ran from begin to end (clock times).
    void SwapMeasured(std::int64_t begin, std::int64_t end);
    // The end of one pass of the loop: sleeps to the next deadline unless
    // the swap is pacing the loop. A pass that showed nothing (an inactive
    // game, a hidden window) always sleeps, also where the swap paces the
    // frames: with no swap there is nothing to wait on, and the loop would
    // spin.
    void EndFrame();

    bool SwapPaces() const { return mMode == Mode::Swap; }
    std::int64_t Period() const { return mPeriod; }

private:
    enum class Mode { Probing, Swap, Sleep };

    void Decide();
    std::int64_t Median(const std::array<std::int64_t, kWindow>& values) const;

    BG_PacingClock& mClock;
    std::int64_t mPeriod;
    Mode mMode = Mode::Probing;
    bool mSwapWaitsNever = false;
    // The last kWindow swaps: how long each took, and the time from the end
    // of the swap before.
    std::array<std::int64_t, kWindow> mWaits{};
    std::array<std::int64_t, kWindow> mIntervals{};
    int mMeasured = 0;  // swaps recorded, up to kWindow
    int mNext = 0;      // ring position
    std::int64_t mLastSwapEnd = -1;
    std::int64_t mDeadline = -1;  // the next frame's start while sleeping
    bool mSwapped = false;        // this pass swapped
};
