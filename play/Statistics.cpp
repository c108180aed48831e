#include "play/Statistics.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "base/Error.h"

void BG_Statistics::Reset()
{
    mSuccessRun = 0;
    mFailureRun = 0;
    mSuccesses = 0;
    mFailures = 0;
    mScore = 0;
}

i32 BG_Statistics::Success()
{
    ++mSuccesses;
    ++mSuccessRun;
    mFailureRun = 0;
    if (mScore < mMaxScore) {
        ++mScore;
    }
    return mScore;
}

void BG_Statistics::Failure()
{
    ++mFailures;
    ++mFailureRun;
    mSuccessRun = 0;
    if (mScore > mMinScore) {
        --mScore;
    }
}

namespace {

std::vector<u32> Counters(u32 count, const char* failureText)
{
    try {
        return std::vector<u32>(count, 0u);
    } catch (const std::bad_alloc&) {
        throw BG_Error(failureText);
    } catch (const std::length_error&) {
        throw BG_Error(failureText);
    }
}

}  // namespace

BG_StatisticsArray::BG_StatisticsArray(u32 failureKinds, u32 successKinds)
    : mFailureKinds(failureKinds),
      mSuccessKinds(successKinds),
      mFailureCounts(Counters(failureKinds, "BG_StatisticsArray: error create failure array")),
      mSuccessCounts(Counters(successKinds, "BG_StatisticsArray: error create success array"))
{
    BG_StatisticsArray::Reset();
}

void BG_StatisticsArray::Reset()
{
    std::fill(mFailureCounts.begin(), mFailureCounts.end(), 0u);
    std::fill(mSuccessCounts.begin(), mSuccessCounts.end(), 0u);
    BG_Statistics::Reset();
}

void BG_StatisticsArray::AddFailure(u32 kind)
{
    if (kind >= mFailureKinds) {
        throw BG_Error("BG_StatisticsArray: Failure type is out of range");
    }
    ++mFailureCounts[kind];
    Failure();
}

i32 BG_StatisticsArray::AddSuccess(u32 kind)
{
    if (kind >= mSuccessKinds) {
        throw BG_Error("BG_StatisticsArray: Success type is out of range");
    }
    ++mSuccessCounts[kind];
    return Success();
}

void BG_NoteStatistics::Reset()
{
    for (BG_Statistics& note : mNotes) {
        note.Reset();
    }
    BG_Statistics::Reset();
}
