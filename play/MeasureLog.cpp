#include "play/MeasureLog.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <random>
#include <string_view>

#include "play/RecordFile.h"

namespace {

enum Column { kDate, kBook, kTitle, kHands, kSpeed, kPass, kMeasure, kWrong, kEarly, kWaiting, kPlay, kColumnCount };
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "date", "book", "title", "hands", "speed", "pass", "measure", "wrong", "early", "waiting_ms", "play"};
constexpr std::size_t kIdDigits = 16;
using Fields = BG_RecordLayout::Fields;

BG_RecordLayout WrittenLayout()
{
    return BG_RecordLayout({kColumnNames.begin(), kColumnNames.end()});
}

bool Number(std::string_view text, u32& value, u32 lowest, u32 highest)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value >= lowest && value <= highest;
}

bool IsPlayId(std::string_view text)
{
    if (text.size() != kIdDigits) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string Text(std::string_view field)
{
    return field.find('\\') == std::string_view::npos ? std::string(field) : BG_RecordFile::UnescapeField(field);
}

// fields is the caller's, so that no line pays for making it. Answers
// whether the line was taken.
bool ParseLine(std::string_view line, const BG_RecordLayout& layout, Fields& fields, std::vector<BG_MeasurePlay>& plays)
{
    if (!layout.Split(line, fields)) {
        return false;
    }
    const auto field = [&](Column column) { return layout.Field(fields, column); };
    const std::string_view hands = field(kHands);
    BG_MeasureMistakes measure;
    u32 speed = 0;
    u32 pass = 0;
    if (field(kDate).size() != 19 || !(hands == "both" || hands == "left" || hands == "right") ||
        !Number(field(kSpeed), speed, 1, 1000) || !Number(field(kPass), pass, 0, 0xFFFFFFFF) ||
        !Number(field(kMeasure), measure.mMeasure, 1, 0xFFFFFFFF) ||
        !Number(field(kWrong), measure.mWrong, 0, 0xFFFFFFFF) ||
        !Number(field(kEarly), measure.mEarly, 0, 0xFFFFFFFF) ||
        !Number(field(kWaiting), measure.mWaitingMs, 0, 0xFFFFFFFF) || !IsPlayId(field(kPlay))) {
        return false;
    }
    // The lines of one play follow each other.
    if (plays.empty() || plays.back().mId != field(kPlay)) {
        BG_MeasurePlay& play = plays.emplace_back();
        play.mWhen = field(kDate);
        play.mBook = Text(field(kBook));
        play.mTitle = Text(field(kTitle));
        play.mHands = hands;
        play.mSpeed = speed;
        play.mPass = pass;
        play.mId = field(kPlay);
    }
    plays.back().mMeasures.push_back(measure);
    return true;
}

// The rest of a line in the written order after the texts, speed and pass
// of the line before: its measure's numbers and the play's id, which must
// be the last play's. Answers whether the line was taken.
bool ParseContinuation(std::string_view tail, Fields& fields, std::vector<BG_MeasurePlay>& plays)
{
    std::size_t count = 0;
    BG_MeasureMistakes measure;
    if (!BG_RecordLayout::SplitAtTabs(tail, fields, count) || count != kColumnCount - kMeasure ||
        fields[kPlay - kMeasure] != plays.back().mId ||
        !Number(fields[0], measure.mMeasure, 1, 0xFFFFFFFF) || !Number(fields[1], measure.mWrong, 0, 0xFFFFFFFF) ||
        !Number(fields[2], measure.mEarly, 0, 0xFFFFFFFF) || !Number(fields[3], measure.mWaitingMs, 0, 0xFFFFFFFF)) {
        return false;
    }
    plays.back().mMeasures.push_back(measure);
    return true;
}

}  // namespace

std::filesystem::path BG_MeasureLog::DefaultFile()
{
    return BG_RecordFile::InDataFolder("measures.tsv");
}

std::string BG_MeasureLog::NewPlayId()
{
    static std::mt19937_64 generator{(static_cast<u64>(std::random_device{}()) << 32) ^ std::random_device{}()};
    // The process and the moment are mixed in, so that processes forked
    // from one (which share the generator's state) still differ.
    const u64 now = static_cast<u64>(std::chrono::steady_clock::now().time_since_epoch().count());
    const u64 value = generator() ^ (static_cast<u64>(::getpid()) << 40) ^ (now * 0x9E3779B97F4A7C15ull);
    char id[kIdDigits + 1];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(value));
    return id;
}

std::string BG_MeasureLog::FormatLines(const BG_MeasurePlay& play)
{
    const std::string head = BG_RecordFile::EscapeField(play.mWhen) + '\t' + BG_RecordFile::EscapeField(play.mBook) +
                             '\t' + BG_RecordFile::EscapeField(play.mTitle) + '\t' +
                             BG_RecordFile::EscapeField(play.mHands) + '\t' + std::to_string(play.mSpeed) + '\t' +
                             std::to_string(play.mPass) + '\t';
    std::string lines;
    for (const BG_MeasureMistakes& measure : play.mMeasures) {
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "%u\t%u\t%u\t%u\t", measure.mMeasure, measure.mWrong, measure.mEarly,
                      measure.mWaitingMs);
        lines += head;
        lines += numbers;
        lines += play.mId;
        lines += '\n';
    }
    return lines;
}

bool BG_MeasureLog::Append(const BG_MeasurePlay& play, std::string* why) const
{
    if (play.mMeasures.empty()) {
        return true;
    }
    if (!IsPlayId(play.mId)) {
        BG_MeasurePlay named = play;
        named.mId = NewPlayId();
        return BG_RecordFile(mFile, kHeader).Append(FormatLines(named), why);
    }
    return BG_RecordFile(mFile, kHeader).Append(FormatLines(play), why);
}

void BG_MeasureLog::Parse(const std::string& text, std::vector<BG_MeasurePlay>& plays)
{
    std::string_view rest(text);
    BG_RecordLayout layout = WrittenLayout();
    bool written = true;
    Fields fields;
    // In the order written, the lines of one play begin alike up to the
    // measure: after the first only the rest is read.
    std::string_view head;
    bool first = true;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (first) {
            first = false;
            if (layout.IsHeader(line)) {
                if (!layout.ReadHeader(line)) {
                    return;  // not a file of ours: nothing in it is read
                }
                written = layout.AsWritten();
                continue;
            }
        }
        if (!head.empty() && line.starts_with(head) && ParseContinuation(line.substr(head.size()), fields, plays)) {
            continue;
        }
        head = {};
        if (ParseLine(line, layout, fields, plays) && written) {
            head = line.substr(0, static_cast<std::size_t>(fields[kMeasure].data() - line.data()));
        }
    }
}

bool BG_MeasureLog::Read(std::vector<BG_MeasurePlay>& plays, std::string* why) const
{
    plays.clear();
    std::string bytes;
    if (!BG_RecordFile(mFile, kHeader).ReadAll(bytes, why)) {
        return false;
    }
    Parse(bytes, plays);
    return true;
}
