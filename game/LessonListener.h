// What a lesson tells the one who shows it: the moments of the judging that
// the screen marks (a note done, a key let go too early), a reset of play,
// and the record of results. The lesson has counted and judged by the time
// it calls; the listener only shows.
#pragma once

#include <string>

class BG_StaffNote;
struct BG_PlaySummary;

class BG_LessonListener {
public:
    virtual ~BG_LessonListener() = default;

    // A note finished without a mistake; it is already counted.
    virtual void OnNoteDone(BG_StaffNote& /*note*/) {}
    // The key of a note was let go before the note's hold point.
    virtual void OnEarlyRelease(BG_StaffNote& /*note*/) {}
    virtual void OnNoteHeldToEnd(BG_StaffNote& /*note*/) {}
    virtual void OnHoldPointPassed(BG_StaffNote& /*note*/) {}
    // Play starts again where the score stands: the counters are 0.
    virtual void OnPlayReset() {}
    // A song played through was written to the record of results.
    virtual void OnResultKept() {}
    // It could not be written; why says what went wrong.
    virtual void OnResultNotKept(const std::string& /*why*/) {}
    // The learner's play of the range is through (after the record): what
    // the end panel shows; lines may be added to it.
    virtual void OnPlayFinished(BG_PlaySummary& /*summary*/) {}
};
