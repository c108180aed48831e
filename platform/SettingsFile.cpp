#include "platform/SettingsFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "platform/FileIO.h"
#include "base/Utf8.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void AppendQuoted(std::string& out, std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; continue;
        case '"': out += "\\\""; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
            continue;
        }
        if (byte >= 0x80) {
            u32 codePoint;
            if (const size_t length = BG_Utf8SequenceLength(text, i, codePoint)) {
                out.append(text.substr(i, length));
                i += length - 1;
                continue;
            }
        }
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    out += '"';
}

// Reads a quoted text at the start of `rest` (which begins with the quote)
// and removes it from `rest`.
bool ParseQuoted(std::string_view& rest, std::string& text, std::string& complaint)
{
    text.clear();
    size_t i = 1;
    while (true) {
        if (i >= rest.size()) {
            complaint = "a quoted text has no closing quote";
            return false;
        }
        const char c = rest[i++];
        if (c == '"') {
            break;
        }
        if (c == '\0') {
            complaint = "a NUL byte";
            return false;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (i >= rest.size()) {
            complaint = "a backslash ends the line";
            return false;
        }
        const char escaped = rest[i++];
        switch (escaped) {
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'x': {
            const int high = i < rest.size() ? HexDigit(rest[i]) : -1;
            const int low = i + 1 < rest.size() ? HexDigit(rest[i + 1]) : -1;
            if (high < 0 || low < 0) {
                complaint = "\\x needs two hexadecimal digits";
                return false;
            }
            if (high == 0 && low == 0) {
                complaint = "\\x00 (a NUL byte) cannot be stored";
                return false;
            }
            text += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            complaint = std::string("unknown escape \\") + escaped;
            return false;
        }
    }
    rest.remove_prefix(i);
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (a != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool ParseValue(std::string_view rest, BG_SettingsValue& value, std::string& complaint)
{
    if (!rest.empty() && rest.front() == '"') {
        std::string text;
        if (!ParseQuoted(rest, text, complaint)) {
            return false;
        }
        if (!Trim(rest).empty()) {
            complaint = "text after the closing quote";
            return false;
        }
        value = BG_SettingsValue::String(std::move(text));
        return true;
    }
    if (StartsWithNoCase(rest, "dword:")) {
        rest = Trim(rest.substr(6));
        if (rest.empty() || rest.size() > 8) {
            complaint = "dword: needs 1 to 8 hexadecimal digits";
            return false;
        }
        u32 number = 0;
        for (const char c : rest) {
            const int digit = HexDigit(c);
            if (digit < 0) {
                complaint = "dword: needs 1 to 8 hexadecimal digits";
                return false;
            }
            number = number * 16 + static_cast<u32>(digit);
        }
        value = BG_SettingsValue::Number(number);
        return true;
    }
    complaint = "a value must be \"text\" or dword:hexadecimal";
    return false;
}

std::string ErrnoText(const std::string& what, const std::filesystem::path& path, int error)
{
    return what + " " + path.string() + ": " + std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (mFd >= 0) {
            ::close(mFd);
        }
    }
    int Get() const { return mFd; }

private:
    int mFd;
};

void SyncFolder(const std::filesystem::path& folder)
{
    // Makes the rename durable; some file systems refuse fsync on folders,
    // which changes nothing about the file that is already in place.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) {
        ::fsync(dir.Get());
    }
}

// The file that path leads to through its symbolic links (the path itself
// when it is none; the file need not exist). False with the reason when the
// links go round in circles or cannot be read.
bool FollowLinks(const std::filesystem::path& path, std::filesystem::path& target, std::string& complaint)
{
    constexpr int kMostLinks = 40;  // as the system allows
    std::filesystem::path current = path;
    for (int links = 0; links < kMostLinks; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = current;
            return true;
        }
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) {
            complaint = "cannot read the link " + current.string() + ": " + error.message();
            return false;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    complaint = path.string() + ": too many levels of symbolic links";
    return false;
}

}  // namespace

bool BG_SettingsText::Parse(std::string_view text, std::string& complaint)
{
    std::vector<Line> lines;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);  // a byte-order mark that some editors write
    }
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (raw.ends_with('\r')) {
            raw.remove_suffix(1);
        }
        Line line;
        line.mRaw = std::string(raw);
        std::string_view rest = Trim(raw);
        std::string why;
        if (rest.empty() || rest.front() == ';' || rest.front() == '#') {
            // blank line or comment
        } else if (rest.front() == '[') {
            if (rest.back() != ']') {
                why = "a section line must end with ]";
            }
        } else if (rest.front() != '"') {
            why = "expected a quoted value name";
        } else if (ParseQuoted(rest, line.mName, why)) {
            rest = Trim(rest);
            if (rest.empty() || rest.front() != '=') {
                why = "expected = after the value name";
            } else if (ParseValue(Trim(rest.substr(1)), line.mValue, why)) {
                line.mIsValue = true;
                for (const Line& earlier : lines) {
                    if (earlier.mIsValue && earlier.mName == line.mName) {
                        why = "the value \"" + line.mName + "\" appears twice";
                    }
                }
            }
        }
        if (raw.find('\0') != std::string_view::npos) {
            why = "a NUL byte";
        }
        if (!why.empty()) {
            complaint = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        lines.push_back(std::move(line));
    }
    mLines = std::move(lines);
    return true;
}

std::string BG_SettingsText::Serialize() const
{
    std::string text;
    for (const Line& line : mLines) {
        text += line.mRaw;
        text += '\n';
    }
    return text;
}

const BG_SettingsValue* BG_SettingsText::Find(std::string_view name) const
{
    for (const Line& line : mLines) {
        if (line.mIsValue && line.mName == name) {
            return &line.mValue;
        }
    }
    return nullptr;
}

void BG_SettingsText::Set(std::string_view name, BG_SettingsValue value)
{
    // Values are C strings: a NUL ends them (and could not be read back).
    name = name.substr(0, name.find('\0'));
    if (value.mType == BG_SettingsValue::Type::String) {
        value.mText.resize(std::min(value.mText.size(), value.mText.find('\0')));
    }
    for (Line& line : mLines) {
        if (line.mIsValue && line.mName == name) {
            line.mValue = std::move(value);
            line.mRaw = FormatLine(name, line.mValue);
            return;
        }
    }
    if (mLines.empty()) {
        mLines.push_back({"; Clavorune settings: one value a line, \"Name\"=\"text\" or \"Name\"=dword:hexadecimal", false, {}, {}});
    }
    Line line;
    line.mIsValue = true;
    line.mName = std::string(name);
    line.mValue = std::move(value);
    line.mRaw = FormatLine(name, line.mValue);
    mLines.push_back(std::move(line));
}

std::string BG_SettingsText::FormatLine(std::string_view name, const BG_SettingsValue& value)
{
    std::string line;
    AppendQuoted(line, name);
    line += '=';
    if (value.mType == BG_SettingsValue::Type::String) {
        AppendQuoted(line, value.mText);
    } else {
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<unsigned>(value.mNumber));
        line += digits;
    }
    return line;
}

BG_SettingsLoad LoadSettingsFile(const std::filesystem::path& path, BG_SettingsText& settings)
{
    BG_SettingsLoad load;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR: a file stands where a parent folder should be, so this
        // file cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) {
            load.mResult = BG_SettingsLoad::Result::Missing;
            return load;
        }
        load.mResult = BG_SettingsLoad::Result::Failed;
        load.mComplaint = ErrnoText("cannot open", path, errno);
        return load;
    }
    std::string text;
    std::string why;
    if (!BG_ReadWholeFile(path.string(), text, &why, kMostSettingsBytes)) {
        load.mResult = BG_SettingsLoad::Result::Failed;
        load.mComplaint = "cannot read " + path.string() + ": " + why +
                          " (a settings file is a regular file of at most 1 MiB)";
        return load;
    }
    std::string complaint;
    if (!settings.Parse(text, complaint)) {
        load.mResult = BG_SettingsLoad::Result::Failed;
        load.mComplaint = path.string() + ": " + complaint;
        return load;
    }
    load.mResult = BG_SettingsLoad::Result::Loaded;
    return load;
}

std::string SettingsFileWriteRefusal(const std::filesystem::path& path)
{
    std::filesystem::path target;
    std::string complaint;
    if (!FollowLinks(path, target, complaint)) {
        return complaint;
    }
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        return {};
    }
    // Write bits are looked at even where the system would let us write
    // anyway (root): a file made read-only says the settings are to stay.
    if ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return target.string() + " is read-only (its permissions are " + mode +
               "): the settings in it are left as they are";
    }
    return {};
}

void RemoveAbandonedSettingsFiles(const std::filesystem::path& path)
{
    std::filesystem::path target;
    std::string complaint;
    if (path.empty() || !FollowLinks(path, target, complaint)) {
        return;
    }
    const std::string name = target.filename().string();
    BG_RemoveAbandonedTemporaryFiles(target.parent_path().string(),
                                     [&name](const std::string& of) { return of == name; });
}

bool UpdateSettingsFile(const std::filesystem::path& path, std::string_view name,
                        const BG_SettingsValue& value, BG_SettingsText& settings,
                        std::string& complaint)
{
    return UpdateSettingsFile(path, {{std::string(name), value}}, settings, complaint);
}

bool UpdateSettingsFile(const std::filesystem::path& path, const std::vector<BG_SettingsChange>& changes,
                        BG_SettingsText& settings, std::string& complaint)
{
    const std::filesystem::path folder = path.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        complaint = "cannot create " + folder.string() + ": " + error.message();
        return false;
    }

    // The lock lives in a file of its own: the settings file is replaced by
    // every write, and a lock on a replaced file would exclude nobody.
    std::filesystem::path lockPath = path;
    lockPath += ".lock";
    FileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.Get() < 0) {
        complaint = ErrnoText("cannot open", lockPath, errno);
        return false;
    }
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            complaint = ErrnoText("cannot lock", lockPath, errno);
            return false;
        }
    }

    // Settings kept elsewhere through a link (dotfiles) stay there: the
    // file the link leads to is replaced, not the link.
    std::filesystem::path target;
    if (!FollowLinks(path, target, complaint)) {
        return false;
    }
    if (std::string refusal = SettingsFileWriteRefusal(target); !refusal.empty()) {
        complaint = std::move(refusal);
        return false;
    }
    BG_SettingsText current;
    const BG_SettingsLoad load = LoadSettingsFile(target, current);
    if (load.mResult == BG_SettingsLoad::Result::Failed) {
        complaint = load.mComplaint;
        return false;
    }
    for (const BG_SettingsChange& change : changes) {
        current.Set(change.mName, change.mValue);
    }
    const std::string text = current.Serialize();

    // A new settings file is private to the user, like its lock; a replaced
    // one keeps its access rights.
    BG_AtomicFile file;
    std::string why;
    if (!file.Begin(target.string(), &why, 0600)) {
        complaint = "cannot create a temporary file in " + target.parent_path().string() + ": " + why;
        return false;
    }
    const std::string tempName = file.TemporaryName();
    if (!file.Prepare(text, &why)) {
        complaint = "cannot write " + tempName + ": " + why;
        return false;
    }
    if (!file.Publish(&why)) {
        complaint = "cannot rename a temporary file over " + target.string() + ": " + why;
        return false;
    }
    settings = std::move(current);
    return true;
}

bool SyncSettingsFile(const std::filesystem::path& path, std::string& complaint)
{
    std::filesystem::path target;
    if (!FollowLinks(path, target, complaint)) {
        return false;
    }
    FileDescriptor file(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            return true;  // nothing written yet, nothing to put on disk
        }
        complaint = ErrnoText("cannot open", target, errno);
        return false;
    }
    if (::fsync(file.Get()) != 0) {
        complaint = ErrnoText("cannot sync", target, errno);
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

namespace {

// An XDG base folder: the variable when it holds an absolute path (relative
// values are to be ignored), else the home folder's `fallback`.
std::filesystem::path XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') {
        return std::filesystem::path(home) / fallback;
    }
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] != '\0') {
        return std::filesystem::path(found->pw_dir) / fallback;
    }
    return {};
}

}  // namespace

std::filesystem::path UserConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path UserDataFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}
