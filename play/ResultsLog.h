// The learner's record of progress: one line per song played through,
// appended to results.tsv in the user's data folder and never rewritten,
// and the best result of each song read back from it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Types.h"

struct BG_PracticeResult {
    std::string mWhen;   // local date and time, "2026-12-18 17:05:09"
    std::string mBook;   // empty for a song from outside the library
    std::string mTitle;
    std::string mHands = "both";  // or "left" or "right"
    u32 mLevel = 1;      // 1 to 6, as the keys
    u32 mSpeed = 100;    // percent of the song's tempo
    std::string mRange = "all";  // or the measures played, "3-7"
    u32 mRight = 0;
    u32 mFailures = 0;
    u32 mTotal = 0;
    double mWaitSeconds = 0.0;

    bool operator==(const BG_PracticeResult&) const = default;
};

class BG_ResultsLog {
public:
    // The file's first line names the columns.
    static constexpr const char* kHeader =
        "date\tbook\ttitle\thands\tlevel\tspeed\trange\tright\tfailures\ttotal\twaiting";

    // Tarnwickhold/Clavorune/results.tsv in the user's data folder; empty
    // when there is no home folder.
    static std::filesystem::path DefaultFile();

    explicit BG_ResultsLog(std::filesystem::path file = DefaultFile()) : mFile(std::move(file)) {}

    // Adds one line at the end in a single write under an exclusive lock,
    // and puts it on disk; the lines already there are never touched. A
    // line left unfinished by a crash is closed first, so the new one stands
    // whole. Answers false with the reason in why.
    bool Append(const BG_PracticeResult& result, std::string* why = nullptr) const;
    // The results in the order they were written. The header's names say
    // where each column is (a file of a later version, with more columns,
    // reads); lines that do not parse (a torn line, a hand-edited mistake)
    // are skipped; a missing file is an empty record. False with the reason
    // when the file exists but cannot be read.
    bool Read(std::vector<BG_PracticeResult>& results, std::string* why = nullptr) const;
    // The same over the file's text, results added to those there.
    static void Parse(std::string_view text, std::vector<BG_PracticeResult>& results);

    // One line without its line break, the columns of kHeader in its order;
    // tabs, line breaks and backslashes inside the texts are escaped (\t,
    // \n, \r, \\) and read back as they were.
    static std::string FormatLine(const BG_PracticeResult& result);
    static bool ParseLine(const std::string& line, BG_PracticeResult& result);
    // The local time now in the form of mWhen.
    static std::string Now();

    const std::filesystem::path& File() const { return mFile; }

private:
    std::filesystem::path mFile;
};

// The best play of the whole song among the results of that book and title:
// a play with both hands before one with one hand, then the most right notes
// for the notes to play, then the faster speed, then the fewer failures,
// then the later play. Null when there is none.
const BG_PracticeResult* BG_BestResult(const std::vector<BG_PracticeResult>& results, const std::string& book,
                                       const std::string& title);
// The same among the plays with those hands ("both", "left", "right").
const BG_PracticeResult* BG_BestResult(const std::vector<BG_PracticeResult>& results, const std::string& book,
                                       const std::string& title, const std::string& hands);
// The best play of every song that has one, by book and title, in one pass.
std::map<std::pair<std::string, std::string>, BG_PracticeResult> BG_BestResults(
    const std::vector<BG_PracticeResult>& results);
// Whether result is a better play than other in the order above (a play of
// the same worth is not better).
bool BG_BetterResult(const BG_PracticeResult& result, const BG_PracticeResult& other);
// "27/30 right hand at 80%" ("both hands", "left hand").
std::string BG_ResultText(const BG_PracticeResult& result);
// "best 27/30 right hand at 80%".
std::string BG_BestResultText(const BG_PracticeResult& result);
