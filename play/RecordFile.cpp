#include "play/RecordFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileIO.h"
#include "platform/SettingsFile.h"

namespace {

std::string Reason(const char* what, const std::filesystem::path& file, int error)
{
    return std::string(what) + " " + file.string() + ": " + std::strerror(error);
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

bool BG_RecordLayout::SplitAtTabs(std::string_view line, Fields& fields, std::size_t& count)
{
    count = 0;
    const char* start = line.data();
    const char* const end = start + line.size();
    for (const char* p = start; p != end; ++p) {
        if (*p == '\t') {
            if (count + 1 == BG_RecordLayout::kMostFields) {
                return false;
            }
            fields[count++] = std::string_view(start, static_cast<std::size_t>(p - start));
            start = p + 1;
        }
    }
    fields[count++] = std::string_view(start, static_cast<std::size_t>(end - start));
    return true;
}

std::filesystem::path BG_RecordFile::InDataFolder(const char* name)
{
    const std::filesystem::path data = UserDataFolder();
    return data.empty() ? data : data / "Tarnwickhold/Clavorune" / name;
}

bool BG_RecordFile::Append(const std::string& lines, std::string* why) const
{
    const auto fail = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return false;
    };
    if (mFile.empty()) {
        return fail("no home folder to keep the record in");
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
        bytes = mHeader + "\n";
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
    bytes += lines;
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

bool BG_RecordFile::ReadAll(std::string& bytes, std::string* why) const
{
    bytes.clear();
    std::error_code error;
    if (mFile.empty() || !std::filesystem::exists(mFile, error)) {
        return true;
    }
    return BG_ReadWholeFile(mFile.string(), bytes, why);
}

std::string BG_RecordFile::EscapeField(std::string_view text)
{
    std::string field;
    field.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': field += "\\\\"; break;
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        default: field += c; break;
        }
    }
    return field;
}

std::string BG_RecordFile::UnescapeField(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        switch (field[++i]) {
        case 't': text += '\t'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case '\\': text += '\\'; break;
        default:
            text += '\\';
            text += field[i];
            break;
        }
    }
    return text;
}

BG_RecordLayout::BG_RecordLayout(std::vector<std::string_view> names)
    : mNames(std::move(names)), mIndex(mNames.size()), mFieldCount(mNames.size())
{
    for (std::size_t column = 0; column < mIndex.size(); ++column) {
        mIndex[column] = column;
    }
}

bool BG_RecordLayout::IsHeader(std::string_view line) const
{
    Fields fields;
    std::size_t count = 0;
    if (mNames.empty() || !SplitAtTabs(line, fields, count)) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (fields[i] == mNames.front()) {
            return true;
        }
    }
    return false;
}

bool BG_RecordLayout::ReadHeader(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    Fields fields;
    std::size_t count = 0;
    if (!SplitAtTabs(line, fields, count)) {
        return false;
    }
    std::vector<std::size_t> index(mNames.size());
    for (std::size_t column = 0; column < mNames.size(); ++column) {
        std::size_t found = count;
        for (std::size_t i = 0; i < count; ++i) {
            if (fields[i] == mNames[column]) {
                found = i;
                break;
            }
        }
        if (found == count) {
            return false;
        }
        index[column] = found;
    }
    mIndex = std::move(index);
    mFieldCount = count;
    return true;
}

bool BG_RecordLayout::AsWritten() const
{
    for (std::size_t column = 0; column < mIndex.size(); ++column) {
        if (mIndex[column] != column) {
            return false;
        }
    }
    return mFieldCount == mNames.size();
}

bool BG_RecordLayout::Split(std::string_view line, Fields& fields) const
{
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    std::size_t count = 0;
    return SplitAtTabs(line, fields, count) && count == mFieldCount;
}
