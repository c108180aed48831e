#include "play/ResultsLog.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "play/RecordFile.h"

namespace {

constexpr std::size_t kFieldCount = 11;

std::string Clean(std::string text)
{
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

bool ParseNumber(const std::string& text, u32& value, u32 lowest, u32 highest)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value >= lowest && value <= highest;
}

bool ParseSeconds(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return error == std::errc() && stop == end && !text.empty() && value >= 0.0;
}

bool IsRange(const std::string& text)
{
    if (text == "all") {
        return true;
    }
    const auto dash = text.find('-');
    u32 first = 0;
    u32 last = 0;
    return dash != std::string::npos && ParseNumber(text.substr(0, dash), first, 1, 0xFFFFFFFF) &&
           ParseNumber(text.substr(dash + 1), last, first, 0xFFFFFFFF);
}

}  // namespace

std::filesystem::path BG_ResultsLog::DefaultFile()
{
    return BG_RecordFile::InDataFolder("results.tsv");
}

std::string BG_ResultsLog::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "1970-01-01 00:00:00";
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    }
    return text;
}

std::string BG_ResultsLog::FormatLine(const BG_PracticeResult& result)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", result.mWaitSeconds);
    std::ostringstream line;
    line << Clean(result.mWhen) << '\t' << Clean(result.mBook) << '\t' << Clean(result.mTitle) << '\t'
         << Clean(result.mHands) << '\t' << result.mLevel << '\t' << result.mSpeed << '\t' << Clean(result.mRange)
         << '\t' << result.mRight << '\t' << result.mFailures << '\t' << result.mTotal << '\t' << seconds;
    return line.str();
}

bool BG_ResultsLog::ParseLine(const std::string& line, BG_PracticeResult& result)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            break;
        }
        start = tab + 1;
    }
    if (fields.size() != kFieldCount) {
        return false;
    }
    if (!fields.back().empty() && fields.back().back() == '\r') {
        fields.back().pop_back();
    }
    BG_PracticeResult parsed;
    parsed.mWhen = fields[0];
    parsed.mBook = fields[1];
    parsed.mTitle = fields[2];
    parsed.mHands = fields[3];
    parsed.mRange = fields[6];
    const bool hands = parsed.mHands == "both" || parsed.mHands == "left" || parsed.mHands == "right";
    if (parsed.mWhen.size() != 19 || !hands || !IsRange(parsed.mRange) ||
        !ParseNumber(fields[4], parsed.mLevel, 1, 6) || !ParseNumber(fields[5], parsed.mSpeed, 1, 1000) ||
        !ParseNumber(fields[7], parsed.mRight, 0, 0xFFFFFFFF) ||
        !ParseNumber(fields[8], parsed.mFailures, 0, 0xFFFFFFFF) ||
        !ParseNumber(fields[9], parsed.mTotal, 0, 0xFFFFFFFF) || !ParseSeconds(fields[10], parsed.mWaitSeconds)) {
        return false;
    }
    result = std::move(parsed);
    return true;
}

bool BG_ResultsLog::Append(const BG_PracticeResult& result, std::string* why) const
{
    return BG_RecordFile(mFile, kHeader).Append(FormatLine(result) + "\n", why);
}

bool BG_ResultsLog::Read(std::vector<BG_PracticeResult>& results, std::string* why) const
{
    results.clear();
    std::string bytes;
    if (!BG_RecordFile(mFile, kHeader).ReadAll(bytes, why)) {
        return false;
    }
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        BG_PracticeResult result;
        if (ParseLine(line, result)) {
            results.push_back(std::move(result));
        }
    }
    return true;
}

namespace {

// A play of the whole song with notes to play.
bool Counts(const BG_PracticeResult& result)
{
    return result.mRange == "all" && result.mTotal != 0;
}

// Whether result beats best: with both hands before with one hand, then
// more right for the total (compared without rounding), then the faster,
// then the fewer failures; a tie goes to the later play, which comes later
// in the record.
bool Beats(const BG_PracticeResult& result, const BG_PracticeResult& best)
{
    const bool bothHands = result.mHands == "both";
    if (bothHands != (best.mHands == "both")) {
        return bothHands;
    }
    const u64 mine = static_cast<u64>(result.mRight) * best.mTotal;
    const u64 theirs = static_cast<u64>(best.mRight) * result.mTotal;
    if (mine != theirs) {
        return mine > theirs;
    }
    if (result.mSpeed != best.mSpeed) {
        return result.mSpeed > best.mSpeed;
    }
    return result.mFailures <= best.mFailures;
}

const BG_PracticeResult* BestOf(const std::vector<BG_PracticeResult>& results, const std::string& book,
                                const std::string& title, const std::string* hands)
{
    const BG_PracticeResult* best = nullptr;
    for (const BG_PracticeResult& result : results) {
        if (result.mBook == book && result.mTitle == title && Counts(result) &&
            (hands == nullptr || result.mHands == *hands) && (best == nullptr || Beats(result, *best))) {
            best = &result;
        }
    }
    return best;
}

}  // namespace

const BG_PracticeResult* BG_BestResult(const std::vector<BG_PracticeResult>& results, const std::string& book,
                                       const std::string& title)
{
    return BestOf(results, book, title, nullptr);
}

const BG_PracticeResult* BG_BestResult(const std::vector<BG_PracticeResult>& results, const std::string& book,
                                       const std::string& title, const std::string& hands)
{
    return BestOf(results, book, title, &hands);
}

std::map<std::pair<std::string, std::string>, BG_PracticeResult> BG_BestResults(
    const std::vector<BG_PracticeResult>& results)
{
    std::map<std::pair<std::string, std::string>, BG_PracticeResult> best;
    for (const BG_PracticeResult& result : results) {
        if (!Counts(result)) {
            continue;
        }
        const auto [place, added] = best.try_emplace({result.mBook, result.mTitle}, result);
        if (!added && Beats(result, place->second)) {
            place->second = result;
        }
    }
    return best;
}

bool BG_BetterResult(const BG_PracticeResult& result, const BG_PracticeResult& other)
{
    return !Beats(other, result);
}

std::string BG_ResultText(const BG_PracticeResult& result)
{
    const char* hands = result.mHands == "left" ? "left hand" : result.mHands == "right" ? "right hand" : "both hands";
    char text[96];
    std::snprintf(text, sizeof text, "%u/%u %s at %u%%", result.mRight, result.mTotal, hands, result.mSpeed);
    return text;
}

std::string BG_BestResultText(const BG_PracticeResult& result)
{
    return "best " + BG_ResultText(result);
}
