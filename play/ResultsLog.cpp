#include "play/ResultsLog.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <string_view>
#include <utility>

#include "play/RecordFile.h"

namespace {

enum Column { kDate, kBook, kTitle, kHands, kLevel, kSpeed, kRange, kRight, kFailures, kTotal, kWaiting, kColumnCount };
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "date", "book", "title", "hands", "level", "speed", "range", "right", "failures", "total", "waiting"};

BG_RecordLayout WrittenLayout()
{
    return BG_RecordLayout({kColumnNames.begin(), kColumnNames.end()});
}

std::string Escaped(const std::string& text)
{
    return BG_RecordFile::EscapeField(text);
}

std::string Text(std::string_view field)
{
    return field.find('\\') == std::string_view::npos ? std::string(field) : BG_RecordFile::UnescapeField(field);
}

bool ParseNumber(std::string_view text, u32& value, u32 lowest, u32 highest)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value >= lowest && value <= highest;
}

bool ParseSeconds(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return error == std::errc() && stop == end && !text.empty() && value >= 0.0;
}

bool IsRange(std::string_view text)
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

bool ParseFields(const BG_RecordLayout& layout, const BG_RecordLayout::Fields& fields, BG_PracticeResult& result)
{
    const auto field = [&](Column column) { return layout.Field(fields, column); };
    BG_PracticeResult parsed;
    parsed.mWhen = field(kDate);
    parsed.mBook = Text(field(kBook));
    parsed.mTitle = Text(field(kTitle));
    parsed.mHands = field(kHands);
    parsed.mRange = field(kRange);
    const bool hands = parsed.mHands == "both" || parsed.mHands == "left" || parsed.mHands == "right";
    if (parsed.mWhen.size() != 19 || !hands || !IsRange(parsed.mRange) ||
        !ParseNumber(field(kLevel), parsed.mLevel, 1, 6) || !ParseNumber(field(kSpeed), parsed.mSpeed, 1, 1000) ||
        !ParseNumber(field(kRight), parsed.mRight, 0, 0xFFFFFFFF) ||
        !ParseNumber(field(kFailures), parsed.mFailures, 0, 0xFFFFFFFF) ||
        !ParseNumber(field(kTotal), parsed.mTotal, 0, 0xFFFFFFFF) ||
        !ParseSeconds(field(kWaiting), parsed.mWaitSeconds)) {
        return false;
    }
    result = std::move(parsed);
    return true;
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
    line << Escaped(result.mWhen) << '\t' << Escaped(result.mBook) << '\t' << Escaped(result.mTitle) << '\t'
         << Escaped(result.mHands) << '\t' << result.mLevel << '\t' << result.mSpeed << '\t'
         << Escaped(result.mRange) << '\t' << result.mRight << '\t' << result.mFailures << '\t' << result.mTotal
         << '\t' << seconds;
    return line.str();
}

bool BG_ResultsLog::ParseLine(const std::string& line, BG_PracticeResult& result)
{
    const BG_RecordLayout layout = WrittenLayout();
    BG_RecordLayout::Fields fields;
    return layout.Split(line, fields) && ParseFields(layout, fields, result);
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
    Parse(bytes, results);
    return true;
}

void BG_ResultsLog::Parse(std::string_view text, std::vector<BG_PracticeResult>& results)
{
    BG_RecordLayout layout = WrittenLayout();
    BG_RecordLayout::Fields fields;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The header names the columns: a later version's file, with more
        // of them, reads by their names.
        if (std::exchange(first, false) && layout.IsHeader(line)) {
            if (!layout.ReadHeader(line)) {
                return;  // not a record of ours: nothing in it is read
            }
            continue;
        }
        BG_PracticeResult result;
        if (layout.Split(line, fields) && ParseFields(layout, fields, result)) {
            results.push_back(std::move(result));
        }
    }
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
