// The metronome as the piano game uses it: it ticks on the song's beat as
// the score's time passes (so it stands still while the score waits),
// accented on the first beat of each measure, and it can give a count-in of
// one measure of ticks on the frame clock before the score goes on.
#pragma once

#include "base/Types.h"

class BG_Metronome;

class BG_PracticeMetronome {
public:
    explicit BG_PracticeMetronome(BG_Metronome& sound) : mSound(sound) {}

    // Off, nothing is struck and a count-in ends.
    void SetOn(u32 on);
    u32 On() const { return mOn; }
    // The song's beat in ms at the current speed, and beats per measure.
    void SetBeat(u32 beatMs, u32 beatsPerMeasure);
    u32 BeatMs() const { return mBeatMs; }

    // After the score has jumped to time: the next tick on the score is the
    // first beat at or after it. With countIn (and the metronome on) a
    // measure of ticks comes first.
    void Arm(u32 time, u32 countIn);
    // Switched on where the score stands: the next tick is the next beat
    // after time, not one at it (the score may stand waiting there).
    void ArmAfter(u32 time);
    u32 CountingIn() const { return mCountingIn; }
    // A frame of the count-in: strikes the tick that has come and answers
    // the part of elapsedMs after the count-in's end (0 while it goes on).
    u32 CountIn(u32 elapsedMs);
    // The score's time after a frame: strikes the beat it has reached. Beats
    // skipped by a long frame are not repeated.
    void Follow(u32 scoreTime);

private:
    void Strike(u64 beat);

    BG_Metronome& mSound;
    u32 mOn = 0;
    u32 mBeatMs = 1000;
    u32 mBeatsPerMeasure = 4;
    u64 mNextBeat = 0;  // beat index on the score, from time 0
    u32 mCountingIn = 0;
    u64 mCountInTime = 0;
    u64 mCountInNextTick = 0;
};
