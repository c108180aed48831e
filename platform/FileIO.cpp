#include "platform/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

}  // namespace

bool BG_ReadWholeFile(const std::string& name, std::string& bytes, std::string* why)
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
    // Room for the file as it is now, and one more byte to see its end (or
    // that it has grown since).
    std::size_t size = 0;
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    for (;;) {
        if (size == bytes.size()) bytes.resize(bytes.size() * 2);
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
    // The replacement keeps the target's permissions, or gets those asked
    // for a new file (mkstemp alone makes it private to the owner).
    struct stat info;
    mode_t mode = stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777)
                  : newFilePermissions              ? static_cast<mode_t>(*newFilePermissions & 07777)
                                                    : NewFileMode();
    if (fchmod(fd, mode) != 0) {
        SetWhy(why, SystemReason());
        close(fd);
        unlink(name.data());
        return false;
    }
    mDescriptor = fd;
    mTarget = target;
    mTemporaryName = name.data();
    return true;
}

BG_AtomicFile::BG_AtomicFile(BG_AtomicFile&& other) noexcept
    : mDescriptor(other.mDescriptor), mTarget(std::move(other.mTarget)), mTemporaryName(std::move(other.mTemporaryName))
{
    other.mDescriptor = -1;
    other.mTemporaryName.clear();
}

BG_AtomicFile& BG_AtomicFile::operator=(BG_AtomicFile&& other) noexcept
{
    if (this != &other) {
        Abandon();
        mDescriptor = other.mDescriptor;
        mTarget = std::move(other.mTarget);
        mTemporaryName = std::move(other.mTemporaryName);
        other.mDescriptor = -1;
        other.mTemporaryName.clear();
    }
    return *this;
}

bool BG_AtomicFile::Prepare(const std::string& bytes, std::string* why)
{
    if (mDescriptor < 0) {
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
    int fd = mDescriptor;
    mDescriptor = -1;
    if (close(fd) != 0) {
        SetWhy(why, SystemReason());
        Abandon();
        return false;
    }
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
    // Make the rename itself durable; the data is already safe either way.
    int folder = open(FolderOf(mTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void BG_AtomicFile::Abandon()
{
    if (mDescriptor >= 0) {
        close(mDescriptor);
        mDescriptor = -1;
    }
    if (!mTemporaryName.empty()) {
        unlink(mTemporaryName.c_str());
        mTemporaryName.clear();
    }
}
