// The keyboard as the frame loop reads it between messages: a key is set when
// it is held now or was pressed since it was last read.
#pragma once

#include <array>
#include <atomic>

#include "base/Types.h"

class BG_AsyncKeyState {
public:
    virtual ~BG_AsyncKeyState() = default;
    // Held now, or pressed since the last reading of this key; the reading
    // forgets the press.
    virtual bool ReadKey(u32 virtualKey) = 0;
};

// The presses seen since each key was last read, one bit per virtual key.
// Filled from the event stream (any thread), cleared by reading.
class BG_KeyPressLatch {
public:
    void Press(u32 virtualKey);
    bool Take(u32 virtualKey);

private:
    std::array<std::atomic<bool>, 256> mPressed{};
};

// SDL's keyboard state for "held now"; an event watch records the presses,
// so a tap that comes and goes between two frames is still seen once.
class BG_SdlAsyncKeyState : public BG_AsyncKeyState {
public:
    BG_SdlAsyncKeyState();
    ~BG_SdlAsyncKeyState() override;
    BG_SdlAsyncKeyState(const BG_SdlAsyncKeyState&) = delete;
    BG_SdlAsyncKeyState& operator=(const BG_SdlAsyncKeyState&) = delete;

    bool ReadKey(u32 virtualKey) override;
    // Called by the event watch for every key press.
    void RecordPress(u32 virtualKey) { mLatch.Press(virtualKey); }

private:
    BG_KeyPressLatch mLatch;
};

// The process's keyboard, made on first use.
BG_AsyncKeyState& BG_SystemAsyncKeyState();
