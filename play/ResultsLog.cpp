#include "play/ResultsLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>

#include "platform/FileIO.h"
#include "platform/SettingsFile.h"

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

std::string Reason(const char* what, const std::filesystem::path& file, int error)
{
    return std::string(what) + " " + file.string() + ": " + std::strerror(error);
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

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor()
    {
        if (mFd >= 0) {
            ::close(mFd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return mFd; }
    int Release()
    {
        const int fd = mFd;
        mFd = -1;
        return fd;
    }

private:
    int mFd;
};

}  // namespace

std::filesystem::path BG_ResultsLog::DefaultFile()
{
    const std::filesystem::path data = UserDataFolder();
    return data.empty() ? data : data / "Tarnwickhold/Clavorune/results.tsv";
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
    const auto fail = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return false;
    };
    if (mFile.empty()) {
        return fail("no home folder for the results file");
    }
    std::error_code error;
    std::filesystem::create_directories(mFile.parent_path(), error);
    if (error) {
        return fail("cannot create " + mFile.parent_path().string() + ": " + error.message());
    }
    Descriptor file(::open(mFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (file.Get() < 0) {
        return fail(Reason("cannot open", mFile, errno));
    }
    // The lock keeps two appenders from both seeing an empty file or an
    // unfinished line; it goes with the descriptor.
    if (::flock(file.Get(), LOCK_EX) != 0) {
        return fail(Reason("cannot lock", mFile, errno));
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return fail(Reason("cannot read the size of", mFile, errno));
    }
    std::string bytes;
    if (status.st_size == 0) {
        bytes = std::string(kHeader) + "\n";
    } else {
        char last = '\n';
        Descriptor reader(::open(mFile.c_str(), O_RDONLY | O_CLOEXEC));
        if (reader.Get() < 0 || ::pread(reader.Get(), &last, 1, status.st_size - 1) != 1) {
            return fail(Reason("cannot read", mFile, errno));
        }
        if (last != '\n') {
            bytes = "\n";
        }
    }
    bytes += FormatLine(result) + "\n";
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return fail(Reason("cannot write", mFile, n < 0 ? errno : ENOSPC));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.Get()) != 0) {
        return fail(Reason("cannot put on disk", mFile, errno));
    }
    if (::close(file.Release()) != 0) {
        return fail(Reason("cannot close", mFile, errno));
    }
    return true;
}

bool BG_ResultsLog::Read(std::vector<BG_PracticeResult>& results, std::string* why) const
{
    results.clear();
    std::error_code error;
    if (mFile.empty() || !std::filesystem::exists(mFile, error)) {
        return true;
    }
    std::string bytes;
    if (!BG_ReadWholeFile(mFile.string(), bytes, why)) {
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

// Whether result beats best: more right for the total (compared without
// rounding), then the faster, then the fewer failures; a tie goes to the
// later play, which comes later in the record.
bool Beats(const BG_PracticeResult& result, const BG_PracticeResult& best)
{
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

}  // namespace

const BG_PracticeResult* BG_BestResult(const std::vector<BG_PracticeResult>& results, const std::string& book,
                                       const std::string& title)
{
    const BG_PracticeResult* best = nullptr;
    for (const BG_PracticeResult& result : results) {
        if (result.mBook == book && result.mTitle == title && Counts(result) &&
            (best == nullptr || Beats(result, *best))) {
            best = &result;
        }
    }
    return best;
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

std::string BG_BestResultText(const BG_PracticeResult& result)
{
    char text[64];
    std::snprintf(text, sizeof text, "best %u/%u at %u%%", result.mRight, result.mTotal, result.mSpeed);
    return text;
}
