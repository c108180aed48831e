// Counting right and wrong answers: totals, current runs and a score kept
// between two bounds; the array adds counters per kind of failure and of
// success, the note statistics keep one set of counts per MIDI note.
#pragma once

#include <vector>

#include "base/Types.h"

class BG_Statistics {
public:
    virtual ~BG_Statistics() = default;

    // Both runs, both totals and the score become 0 (the bounds stay).
    virtual void Reset();
    // Answers the score after the success.
    virtual i32 Success();
    virtual void Failure();

    i32 mSuccessRun = 0;
    i32 mFailureRun = 0;
    i32 mSuccesses = 0;
    i32 mFailures = 0;
    i32 mScore = 0;
    i32 mMinScore = 0;
    i32 mMaxScore = 2147483647;
};

class BG_StatisticsArray : public BG_Statistics {
public:
    BG_StatisticsArray(u32 failureKinds, u32 successKinds);

    void Reset() override;
    // Counts a failure of that kind, then Failure(); a kind not below
    // mFailureKinds is refused.
    void AddFailure(u32 kind);
    // The same for successes; answers the score.
    i32 AddSuccess(u32 kind);

    u32 mFailureKinds;
    u32 mSuccessKinds;
    std::vector<u32> mFailureCounts;
    std::vector<u32> mSuccessCounts;
};

class BG_NoteStatistics : public BG_Statistics {
public:
    static constexpr u32 kNotes = 128;

    // All 128 notes' counts, then the totals.
    void Reset() override;

    BG_Statistics mNotes[kNotes];
};
