// Where the mistakes are: for every play, one line per measure played with
// its wrong keys, keys let go too early and the time the score waited,
// appended to measures.tsv beside results.tsv and never rewritten.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/Types.h"

struct BG_MeasureMistakes {
    u32 mMeasure = 1;  // counted from 1, as the bars of the song
    u32 mWrong = 0;    // wrong keys
    u32 mEarly = 0;    // keys let go before their note's hold point
    u32 mWaitingMs = 0;

    bool operator==(const BG_MeasureMistakes&) const = default;
};

struct BG_MeasurePlay {
    std::string mWhen;  // local date and time, as in the results
    std::string mBook;  // empty for a song from outside the library
    std::string mTitle;
    std::string mHands = "both";  // or "left" or "right"
    u32 mSpeed = 100;
    u32 mPass = 0;  // 0 a play through the played range; 1, 2, ... the passes of a loop
    // Sixteen hexadecimal digits, the same on every line of one play: how
    // its lines are told from those of the plays around it.
    std::string mId;
    std::vector<BG_MeasureMistakes> mMeasures;  // in the order played

    bool operator==(const BG_MeasurePlay&) const = default;
};

class BG_MeasureLog {
public:
    // The play's id comes last, so a line cut anywhere is refused.
    static constexpr const char* kHeader =
        "date\tbook\ttitle\thands\tspeed\tpass\tmeasure\twrong\tearly\twaiting_ms\tplay";

    // Tarnwickhold/Clavorune/measures.tsv in the user's data folder; empty
    // when there is no home folder.
    static std::filesystem::path DefaultFile();

    explicit BG_MeasureLog(std::filesystem::path file = DefaultFile()) : mFile(std::move(file)) {}

    // Every line of the play in one write under an exclusive lock, put on
    // disk; a play without measures writes nothing. A play without an id
    // gets a new one. False with the reason in why.
    bool Append(const BG_MeasurePlay& play, std::string* why = nullptr) const;
    // The plays in the order written. The columns are found by the names of
    // the header (a file of a later version with more columns reads);
    // lines that do not parse (a torn one, a hand-edited mistake) are
    // skipped. A missing file is an empty record; false with the reason
    // when the file exists but cannot be read.
    bool Read(std::vector<BG_MeasurePlay>& plays, std::string* why = nullptr) const;

    // The play's lines, each with its line break; the texts escaped.
    static std::string FormatLines(const BG_MeasurePlay& play);
    // Plays read from the text of a whole file.
    static void Parse(const std::string& text, std::vector<BG_MeasurePlay>& plays);
    static std::string NewPlayId();

    const std::filesystem::path& File() const { return mFile; }

private:
    std::filesystem::path mFile;
};
