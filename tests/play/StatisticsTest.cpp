#include <gtest/gtest.h>

#include "play/Statistics.h"
#include "songfile/ErrorOf.h"

namespace {

struct Counts {
    i32 successRun, failureRun, successes, failures, score;
};

Counts Of(const BG_Statistics& s) { return {s.mSuccessRun, s.mFailureRun, s.mSuccesses, s.mFailures, s.mScore}; }

void ExpectCounts(const BG_Statistics& s, Counts expected, const char* step)
{
    const Counts got = Of(s);
    EXPECT_EQ(got.successRun, expected.successRun) << step;
    EXPECT_EQ(got.failureRun, expected.failureRun) << step;
    EXPECT_EQ(got.successes, expected.successes) << step;
    EXPECT_EQ(got.failures, expected.failures) << step;
    EXPECT_EQ(got.score, expected.score) << step;
}

TEST(Statistics, RunsTotalsAndScoreFollowEachAnswer)
{
    BG_Statistics s;
    s.Failure();
    ExpectCounts(s, {0, 1, 0, 1, 0}, "a failure at score 0 is counted, the score stays");
    EXPECT_EQ(s.Success(), 1);
    EXPECT_EQ(s.Success(), 2);
    ExpectCounts(s, {2, 0, 2, 1, 2}, "two successes end the failure run");
    s.Failure();
    s.Failure();
    ExpectCounts(s, {0, 2, 2, 3, 0}, "failures end the success run and lower the score");
    s.Reset();
    ExpectCounts(s, {0, 0, 0, 0, 0}, "reset");
}

TEST(Statistics, ScoreStaysWithinItsBounds)
{
    BG_Statistics s;
    s.mMinScore = -1;
    s.mMaxScore = 2;
    for (int i = 0; i < 4; ++i) s.Success();
    EXPECT_EQ(s.mScore, 2);
    EXPECT_EQ(s.mSuccesses, 4);
    for (int i = 0; i < 5; ++i) s.Failure();
    EXPECT_EQ(s.mScore, -1);
    s.Reset();
    EXPECT_EQ(s.mMinScore, -1) << "reset keeps the bounds";
    EXPECT_EQ(s.mMaxScore, 2);
}

TEST(StatisticsArray, CountsEachKindAndRefusesKindsOutOfRange)
{
    BG_StatisticsArray s(2, 1);
    s.AddFailure(0);
    s.AddFailure(1);
    s.AddFailure(1);
    EXPECT_EQ(s.mFailureCounts, (std::vector<u32>{1, 2}));
    EXPECT_EQ(s.mFailures, 3);
    EXPECT_EQ(s.AddSuccess(0), 1);
    EXPECT_EQ(s.mSuccessCounts, (std::vector<u32>{1}));
    EXPECT_EQ(s.mFailureRun, 0);

    EXPECT_EQ(ErrorOf([&] { s.AddFailure(2); }), "BG_StatisticsArray: Failure type is out of range");
    EXPECT_EQ(ErrorOf([&] { s.AddSuccess(1); }), "BG_StatisticsArray: Success type is out of range");
    EXPECT_EQ(s.mFailures, 3) << "a refused kind counts nothing";

    s.Reset();
    EXPECT_EQ(s.mFailureCounts, (std::vector<u32>{0, 0}));
    EXPECT_EQ(s.mSuccessCounts, (std::vector<u32>{0}));
    EXPECT_EQ(s.mSuccesses, 0);
}

TEST(StatisticsArray, WithoutKindsEveryKindIsOutOfRange)
{
    BG_StatisticsArray s(0, 0);
    EXPECT_TRUE(s.mFailureCounts.empty());
    EXPECT_EQ(ErrorOf([&] { s.AddFailure(0); }), "BG_StatisticsArray: Failure type is out of range");
}

TEST(NoteStatistics, ResetClearsEveryNoteAndTheTotals)
{
    BG_NoteStatistics s;
    s.mNotes[0].Success();
    s.mNotes[127].Failure();
    s.Success();
    s.Reset();
    ExpectCounts(s.mNotes[0], {0, 0, 0, 0, 0}, "note 0");
    ExpectCounts(s.mNotes[127], {0, 0, 0, 0, 0}, "note 127");
    ExpectCounts(s, {0, 0, 0, 0, 0}, "totals");
}

}  // namespace
