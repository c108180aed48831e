#include "play/Keyboard.h"

#include "base/Error.h"
#include "midi/MIDI.h"

namespace {

constexpr const char* kKeyUpRange = "BG_Keyboard::SetKeyUp:/n note is out of range";

void CheckNote(u32 note, const char* text)
{
    if (note > 127) {
        throw BG_Error(text);
    }
}

void CheckKeyDown(u32 note, u32 velocity)
{
    CheckNote(note, "BG_Keyboard::SetKeyDown:/n note is out of range");
    if (velocity > 127) {
        throw BG_Error("BG_Keyboard::SetKeyDown:/n velocity is out of range");
    }
}

}  // namespace

BG_Keyboard::BG_Keyboard()
{
    for (std::atomic<u32>& velocity : mLiveVelocity) {
        velocity.store(0, std::memory_order_relaxed);
    }
}

void BG_Keyboard::SetKeyDown(u32 note, u32 velocity)
{
    EchoKeyDown(note, velocity);
    RecordKeyDown(note, velocity);
}

void BG_Keyboard::SetKeyUp(u32 note)
{
    EchoKeyUp(note);
    RecordKeyUp(note);
}

void BG_Keyboard::EchoKeyDown(u32 note, u32 velocity)
{
    CheckKeyDown(note, velocity);
    std::lock_guard<std::mutex> guard(mEchoLock);
    // A key struck again while its wrong sound still rings: stop that first,
    // or the failure note would never be released.
    if (mFailureVelocity[note] != 0) {
        mFailureVelocity[note] = 0;
        if (mKeySound.load(std::memory_order_relaxed)) {
            BG_MIDI::Output().StopPlayNote(kFailureChannel, note, 64);
        }
    }
    mEchoVelocity[note] = velocity;
    if (mKeySound.load(std::memory_order_relaxed)) {
        BG_MIDI::Output().PlayNote(kKeyChannel, note, velocity);
    }
}

void BG_Keyboard::EchoKeyUp(u32 note)
{
    CheckNote(note, kKeyUpRange);
    std::lock_guard<std::mutex> guard(mEchoLock);
    ReleaseEcho(note);
}

// The failure velocity and the channel the key sounds on are decided in one
// step with SetFailureKey on the other thread.
void BG_Keyboard::ReleaseEcho(u32 note)
{
    if (mEchoVelocity[note] == 0) {
        return;
    }
    if (mFailureVelocity[note] != 0) {
        BG_MIDI::Output().StopPlayNote(kFailureChannel, note, 64);
        mFailureVelocity[note] = 0;
    } else {
        BG_MIDI::Output().StopPlayNote(kKeyChannel, note, 64);
    }
    mEchoVelocity[note] = 0;
}

void BG_Keyboard::RecordKeyDown(u32 note, u32 velocity)
{
    CheckKeyDown(note, velocity);
    mLiveVelocity[note].store(velocity, std::memory_order_relaxed);
}

void BG_Keyboard::RecordKeyUp(u32 note)
{
    CheckNote(note, kKeyUpRange);
    mLiveVelocity[note].store(0, std::memory_order_relaxed);
}

void BG_Keyboard::SetFailureKey(u32 note)
{
    CheckNote(note, "BG_Keyboard::SetFailureKey:/nSet key down note is out of range");
    std::lock_guard<std::mutex> guard(mEchoLock);
    // What the echo holds: a key already let go on the input thread is not
    // struck again, even while the frame still sees it held.
    const u32 velocity = mEchoVelocity[note];
    if (velocity == 0) {
        return;
    }
    mFailureVelocity[note] = velocity;
    if (mKeySound.load(std::memory_order_relaxed)) {
        BG_MIDI::Output().StopPlayNote(kKeyChannel, note, 64);
        BG_MIDI::Output().PlayNote(kFailureChannel, note, velocity);
    }
}

u32 BG_Keyboard::FailureVelocity(u32 note) const
{
    CheckNote(note, "BG_Keyboard::FailureVelocity:/n note is out of range");
    std::lock_guard<std::mutex> guard(mEchoLock);
    return mFailureVelocity[note];
}

void BG_Keyboard::ResetKeys()
{
    std::lock_guard<std::mutex> guard(mEchoLock);
    BG_MIDI::Output().SetProgram(kKeyChannel, kKeyProgram);
    BG_MIDI::Output().SetProgram(kFailureChannel, kFailureProgram);
    for (u32 note = 0; note < 128; ++note) {
        ReleaseEcho(note);
        mLiveVelocity[note].store(0, std::memory_order_relaxed);
    }
}

void BG_Keyboard::ClearKeys()
{
    for (std::atomic<u32>& velocity : mLiveVelocity) {
        velocity.store(0, std::memory_order_relaxed);
    }
}

void BG_Keyboard::UpdateKeys()
{
    mAnyKeyDown = 0;
    for (u32 note = 0; note < 128; ++note) {
        KeyRecord& key = mKeys[note];
        const u32 now = mLiveVelocity[note].load(std::memory_order_relaxed);
        key.mChanged = (key.mDown == 0) != (now == 0) ? 1 : 0;
        key.mDown = now;
        if (now != 0) {
            mAnyKeyDown = 1;
        }
        key.mTaken = 0;
        key.mWrongMark = 0;
        key.mLate = 0;
    }
}

u32 BG_Keyboard::PlayDownKey(u32 note)
{
    CheckNote(note, "BG_Keyboard::PlayDownKey:/n note is out of range");
    KeyRecord& key = mKeys[note];
    if (key.mTaken) {
        key.mTaken = 0;
        return 0;
    }
    key.mTaken = 1;
    return key.mDown != 0 ? 1 : 0;
}

u32 BG_Keyboard::SetLateDownKey(u32 note, u32 left)
{
    CheckNote(note, "BG_Keyboard::SetLateDownKey:/n note is out of range");
    KeyRecord& key = mKeys[note];
    if (key.mDown == 0) {
        return 0;
    }
    key.mWrongMark = 1;
    key.mLate = 1;
    key.mLeft = left;
    return 1;
}

u32 BG_Keyboard::KeyPressed(u32 note) const
{
    CheckNote(note, "BG_Keyboard::KeyPressed:/n note is out of range");
    const KeyRecord& key = mKeys[note];
    return key.mDown != 0 ? key.mChanged : 0;
}

u32 BG_Keyboard::WrongKeyDown(u32 note) const
{
    CheckNote(note, "BG_Keyboard::WrongKeyDown:/n note is out of range");
    const KeyRecord& key = mKeys[note];
    return key.mDown != 0 && (key.mTaken == 0 || key.mWrongMark == 1) ? 1 : 0;
}

u32 BG_Keyboard::LateKeyDown(u32 note) const
{
    CheckNote(note, "BG_Keyboard::LateKeyDown:/n note is out of range");
    const KeyRecord& key = mKeys[note];
    return key.mDown != 0 && key.mLate == 1 ? 1 : 0;
}

u32 BG_Keyboard::AnyWrongKeyDown() const
{
    for (u32 note = 0; note < 128; ++note) {
        if (WrongKeyDown(note)) {
            return 1;
        }
    }
    return 0;
}

u32 BG_Keyboard::KeyLeft(u32 note) const
{
    CheckNote(note, "BG_Keyboard::KeyLeft:/n Note is out of range");
    return mKeys[note].mLeft;
}

void BG_Keyboard::SetKeyLeft(u32 note, u32 value)
{
    CheckNote(note, "BG_Keyboard::SetKeyLeft:/n note is out of range");
    mKeys[note].mLeft = value;
}

u32 BG_Keyboard::KeyFlat(u32 note) const
{
    CheckNote(note, "BG_Keyboard::KeyFlat:/n Note is out of range");
    return mKeys[note].mFlat;
}

void BG_Keyboard::SetKeyFlat(u32 note, u32 value)
{
    CheckNote(note, "BG_Keyboard::SetKeyFlat:/n note is out of range");
    mKeys[note].mFlat = value;
}

void BG_Keyboard::SetLines(u32 count, u32 firstLine)
{
    if (count == 0) {
        throw BG_Error("Keyboard line number must not be 0");
    }
    // Summed wide, so that a huge count cannot wrap round to a small last line.
    if (static_cast<u64>(firstLine) + count - 1 > 74) {
        throw BG_Error("Keyboard last line is out of range");
    }
    mLineCount = count;
    mFirstLine = firstLine;
}
