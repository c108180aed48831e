#include "platform/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

void SetWhy(std::string* why, const std::string& text)
{
    if (why) *why = text;
}

std::string SystemReason() { return std::strerror(errno); }

std::string FolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions a newly created file would get: 0666 less the umask.
mode_t NewFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder)
{
    // Makes a rename or removal durable; some file systems refuse fsync on
    // folders, which changes nothing about the files themselves.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// How long a temporary file that is still empty may wait for its writer's lock.
constexpr time_t kYoungSeconds = 10;
// mkstemp's six characters.
constexpr std::size_t kTemporarySuffix = 6;

}  // namespace

bool BG_ReadWholeFile(const std::string& name, std::string& bytes, std::string* why, std::size_t maxBytes)
{
    bytes.clear();
    // O_NONBLOCK keeps a FIFO from blocking the open; only regular files are read.
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetWhy(why, SystemReason());
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        SetWhy(why, SystemReason());
        close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        SetWhy(why, S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file");
        close(fd);
        return false;
    }
    const auto tooLarge = [&](std::uintmax_t size) {
        SetWhy(why, "the file has " + std::to_string(size) + " bytes, more than " + std::to_string(maxBytes));
        close(fd);
        bytes.clear();
        return false;
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return tooLarge(static_cast<std::uintmax_t>(info.st_size));
    }
    // Room for the file as it is now, and one more byte to see its end (or
    // that it has grown since).
    std::size_t size = 0;
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    for (;;) {
        if (size == bytes.size()) {
            // It has grown since: read on, but never past one byte more than allowed.
            if (size > maxBytes) return tooLarge(size);
            std::size_t next = size * 2;
            if (maxBytes < std::numeric_limits<std::size_t>::max()) next = std::min(next, maxBytes + 1);
            bytes.resize(next);
        }
        ssize_t got = read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            SetWhy(why, SystemReason());
            close(fd);
            bytes.clear();
            return false;
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    close(fd);
    bytes.resize(size);
    return true;
}

std::optional<std::uintmax_t> BG_RegularFileSize(const std::string& name)
{
    struct stat info;
    if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uintmax_t>(info.st_size);
}

bool BG_AtomicFile::Begin(const std::string& target, std::string* why, std::optional<unsigned> newFilePermissions)
{
    Abandon();
    if (target.empty() || target.back() == '/') {
        SetWhy(why, "No file name");
        return false;
    }
    // A folder in the way would only show when the rename fails, after
    // other files written together with this one were put in place.
    struct stat existing;
    if (stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        SetWhy(why, "Is a directory");
        return false;
    }
    // A hidden name that no song-library pattern matches.
    std::string pattern = FolderOf(target) + "/." + BaseOf(target) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        SetWhy(why, SystemReason());
        return false;
    }
    // Held while the file is ours; the lock goes with the writer, however
    // it ends.
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        SetWhy(why, SystemReason());
        unlink(name.data());
        close(fd);
        return false;
    }
    // The replacement keeps the target's permissions, or gets those asked
    // for a new file (mkstemp alone makes it private to the owner).
    struct stat info;
    mode_t mode = stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777)
                  : newFilePermissions              ? static_cast<mode_t>(*newFilePermissions & 07777)
                                                    : NewFileMode();
    if (fchmod(fd, mode) != 0) {
        SetWhy(why, SystemReason());
        unlink(name.data());
        close(fd);
        return false;
    }
    mDescriptor = fd;
    mPrepared = false;
    mTarget = target;
    mTemporaryName = name.data();
    return true;
}

BG_AtomicFile::BG_AtomicFile(BG_AtomicFile&& other) noexcept
    : mDescriptor(other.mDescriptor),
      mPrepared(other.mPrepared),
      mTarget(std::move(other.mTarget)),
      mTemporaryName(std::move(other.mTemporaryName))
{
    other.mDescriptor = -1;
    other.mPrepared = false;
    other.mTemporaryName.clear();
}

BG_AtomicFile& BG_AtomicFile::operator=(BG_AtomicFile&& other) noexcept
{
    if (this != &other) {
        Abandon();
        mDescriptor = other.mDescriptor;
        mPrepared = other.mPrepared;
        mTarget = std::move(other.mTarget);
        mTemporaryName = std::move(other.mTemporaryName);
        other.mDescriptor = -1;
        other.mPrepared = false;
        other.mTemporaryName.clear();
    }
    return *this;
}

bool BG_AtomicFile::Prepare(const std::string& bytes, std::string* why)
{
    if (!IsOpen()) {
        SetWhy(why, "File is not open");
        return false;
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t put = write(mDescriptor, data, left);
        if (put < 0) {
            if (errno == EINTR) continue;
            SetWhy(why, SystemReason());
            Abandon();
            return false;
        }
        data += put;
        left -= static_cast<std::size_t>(put);
    }
    // Errors of delayed writes show only here.
    if (fsync(mDescriptor) != 0) {
        SetWhy(why, SystemReason());
        Abandon();
        return false;
    }
    mPrepared = true;
    return true;
}

bool BG_AtomicFile::Publish(std::string* why)
{
    if (!IsPrepared()) {
        SetWhy(why, "File is not prepared");
        return false;
    }
    if (rename(mTemporaryName.c_str(), mTarget.c_str()) != 0) {
        SetWhy(why, SystemReason());
        Abandon();
        return false;
    }
    mTemporaryName.clear();
    // The data went to disk with the fsync; closing now only lets the lock go.
    close(mDescriptor);
    mDescriptor = -1;
    mPrepared = false;
    // Make the rename itself durable; the data is already safe either way.
    SyncFolder(FolderOf(mTarget));
    return true;
}

void BG_AtomicFile::Abandon()
{
    // Removed while still locked, so no one takes it for left over.
    if (!mTemporaryName.empty()) {
        unlink(mTemporaryName.c_str());
        mTemporaryName.clear();
    }
    if (mDescriptor >= 0) {
        close(mDescriptor);
        mDescriptor = -1;
    }
    mPrepared = false;
}

std::string BG_TemporaryFileTarget(const std::string& name)
{
    // "." + target + "." + six letters or digits, the target not empty.
    if (name.size() < 1 + 1 + 1 + kTemporarySuffix || name[0] != '.') return "";
    const std::size_t dot = name.size() - kTemporarySuffix - 1;
    if (name[dot] != '.') return "";
    for (std::size_t i = dot + 1; i < name.size(); ++i) {
        const char c = name[i];
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return "";
    }
    return name.substr(1, dot - 1);
}

int BG_RemoveAbandonedTemporaryFiles(const std::string& folder,
                                     const std::function<bool(const std::string& target)>& ours)
{
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return 0;
    std::vector<std::string> candidates;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const std::string target = BG_TemporaryFileTarget(name);
        if (!target.empty() && ours(target)) candidates.push_back(name);
    }
    closedir(listing);
    int removed = 0;
    const time_t now = time(nullptr);
    for (const std::string& name : candidates) {
        const std::string path = folder + "/" + name;
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        // A writer alive holds the lock; a file just made may not be locked
        // yet, and is still empty.
        const bool abandoned = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                               (info.st_size > 0 || now - info.st_mtime >= kYoungSeconds);
        if (abandoned && unlink(path.c_str()) == 0) ++removed;
        close(fd);
    }
    return removed;
}

bool BG_RemoveFileDurably(const std::string& path, std::string* why)
{
    if (unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return true;
        SetWhy(why, SystemReason());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}
