// The learner's piano: which keys are held and how hard, the judging's view
// of each key in the current frame, and the echo of the keys to the MIDI
// output (keys as played on one channel, keys judged wrong on another).
//
// Two halves: the echo (EchoKeyDown, EchoKeyUp, SetFailureKey) keeps what
// sounds and may run on the MIDI input thread, so a key is heard without
// waiting for a frame; the model (RecordKeyDown, RecordKeyUp and the
// per-frame view) is the frame loop's. SetKeyDown and SetKeyUp are both
// halves at once. The live velocities are atomic words; the echo's state and
// its sends go under the echo's own lock, the sends carrying their channel. The game places the keyboard under
// the staffs; it draws nothing itself.
#pragma once

#include <array>
#include <atomic>
#include <mutex>

#include "base/Types.h"
#include "render/Object.h"

class BG_Keyboard : public BG_Object {
public:
    struct KeyRecord {
        u32 mDown = 0;       // velocity at the last UpdateKeys; 0 = up
        u32 mTaken = 0;      // matched to an expected note in this frame
        u32 mChanged = 0;    // went down or up between the last two UpdateKeys
        u32 mWrongMark = 0;  // marked late, which counts as wrong
        u32 mLate = 0;
        u32 mLeft = 0;       // belongs to the left hand (bass staff)
        u32 mFlat = 0;       // spelled as a flat
    };

    BG_Keyboard();

    void SetKeyDown(u32 note, u32 velocity);
    void SetKeyUp(u32 note);
    // The echo alone: the key sounds (when mKeySound is 1) or stops.
    void EchoKeyDown(u32 note, u32 velocity);
    void EchoKeyUp(u32 note);
    // The model alone: the key's live velocity.
    void RecordKeyDown(u32 note, u32 velocity);
    void RecordKeyUp(u32 note);
    // A key judged wrong sounds again with the failure instrument while the
    // echo still holds it.
    void SetFailureKey(u32 note);
    void ResetKeys();
    void ClearKeys();

    void UpdateKeys();
    u32 PlayDownKey(u32 note);
    u32 SetLateDownKey(u32 note, u32 left);
    u32 KeyPressed(u32 note) const;
    u32 WrongKeyDown(u32 note) const;
    u32 LateKeyDown(u32 note) const;
    u32 AnyWrongKeyDown() const;
    u32 AnyKeyDown() const { return mAnyKeyDown; }
    u32 KeyLeft(u32 note) const;
    void SetKeyLeft(u32 note, u32 value);
    u32 KeyFlat(u32 note) const;
    void SetKeyFlat(u32 note, u32 value);
    // The span of white-key lines (0 to 74) the keyboard covers.
    void SetLines(u32 count, u32 firstLine);

    u32 LiveVelocity(u32 note) const { return mLiveVelocity.at(note).load(std::memory_order_relaxed); }
    u32 FailureVelocity(u32 note) const;
    const KeyRecord& Record(u32 note) const { return mKeys.at(note); }

    u32 mAnyKeyDown = 0;
    u32 mLineCount = 1;
    u32 mFirstLine = 35;
    std::atomic<u32> mKeySound{1};  // read on the input thread

    static constexpr u32 kKeyChannel = 1;
    static constexpr u32 kKeyProgram = 1;       // bright acoustic piano
    static constexpr u32 kFailureChannel = 5;
    static constexpr u32 kFailureProgram = 8;   // celesta

private:
    // Under the lock.
    void ReleaseEcho(u32 note);

    std::array<std::atomic<u32>, 128> mLiveVelocity;
    mutable std::mutex mEchoLock;
    // What the echo has sounding, under mEchoLock: the velocity of
    // each key it holds (0: up), and of its failure note.
    std::array<u32, 128> mEchoVelocity{};
    std::array<u32, 128> mFailureVelocity{};
    std::array<KeyRecord, 128> mKeys{};
};
