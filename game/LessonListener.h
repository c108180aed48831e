// What a lesson tells the one who shows it: the moments of the judging that
// the screen marks (a note done, a key let go too early), a reset of play,
// the record of results, and what the practice tools did on their own. The lesson has counted and judged by the time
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
    // It could not be written; why says what went wrong (also for the
    // record of measures).
    virtual void OnResultNotKept(const std::string& /*why*/) {}
    // The learner's play of the range is through (after the records): what
    // the end panel shows; lines may be added to it.
    virtual void OnPlayFinished(BG_PlaySummary& /*summary*/) {}
    // A play's measures were written to the record of measures.
    virtual void OnMeasuresKept() {}
    // The lesson changed the speed itself (the loop's ladder, T): the
    // score is timed anew.
    virtual void OnSpeedChanged() {}
    // A short message for the learner about the practice (the loop, its
    // ladder, T).
    virtual void OnPracticeNotice(const std::string& /*text*/) {}
};
