// Whole-file reading and crash-safe replacement of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

// Reads a regular file into bytes, reusing their storage. Answers false
// (bytes then empty) when the name is not a readable regular file, or when
// it holds more than maxBytes (found before anything is read, or when the
// file grows while it is read); why then holds the reason.
bool BG_ReadWholeFile(const std::string& name, std::string& bytes, std::string* why = nullptr,
                      std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The size of the regular file at name (links followed); nothing when it is
// not one or cannot be examined.
std::optional<std::uintmax_t> BG_RegularFileSize(const std::string& name);

// Replaces a file so that readers see either the old or the new contents,
// never a mixture: Begin creates a temporary file in the target's folder,
// Prepare writes the bytes into it and makes them durable, and Publish
// renames it over the target (Commit does both). A failure at any step, or
// an object destroyed before Publish, removes the temporary file and leaves
// the target untouched. Preparing several files before publishing any keeps
// a failure in one from changing the others.
//
// The temporary file is named "." + the target's name + "." + six letters
// or digits, and is locked (flock) from Begin until it is published or
// removed, so that a temporary file nobody holds is known to be left over
// from a writer that died (BG_RemoveAbandonedTemporaryFiles).
class BG_AtomicFile {
public:
    BG_AtomicFile() = default;
    BG_AtomicFile(const BG_AtomicFile&) = delete;
    BG_AtomicFile& operator=(const BG_AtomicFile&) = delete;
    BG_AtomicFile(BG_AtomicFile&& other) noexcept;
    BG_AtomicFile& operator=(BG_AtomicFile&& other) noexcept;
    ~BG_AtomicFile() { Abandon(); }

    // A replaced target keeps its permissions; a new one gets those of a new
    // file, or newFilePermissions when given (0600 for a private file).
    bool Begin(const std::string& target, std::string* why = nullptr,
               std::optional<unsigned> newFilePermissions = std::nullopt);
    bool Prepare(const std::string& bytes, std::string* why = nullptr);
    bool Publish(std::string* why = nullptr);
    bool Commit(const std::string& bytes, std::string* why = nullptr) { return Prepare(bytes, why) && Publish(why); }
    void Abandon();

    bool IsOpen() const { return mDescriptor >= 0 && !mPrepared; }
    bool IsPrepared() const { return mPrepared; }
    const std::string& TemporaryName() const { return mTemporaryName; }

private:
    // Held open (and locked) until published or abandoned.
    int mDescriptor = -1;
    bool mPrepared = false;
    std::string mTarget;
    std::string mTemporaryName;
};

// The name of the file whose temporary file `name` is (".Song.kvs.a1B2c3"
// gives "Song.kvs"), or "" when name is not a temporary file's.
std::string BG_TemporaryFileTarget(const std::string& name);

// Removes from folder the temporary files of BG_AtomicFile whose target's
// name `ours` accepts and that no writer holds any more (left by a writer
// that was killed). A file that was only just made and is still empty is
// left for a later call: its writer may not hold it yet. Answers how many
// were removed; a folder that cannot be listed, and files that cannot be
// removed (a read-only folder), are passed over.
int BG_RemoveAbandonedTemporaryFiles(const std::string& folder,
                                     const std::function<bool(const std::string& target)>& ours);

// Removes a file (none there is no failure) and makes the removal durable
// before the caller goes on. False with the reason in why.
bool BG_RemoveFileDurably(const std::string& path, std::string* why = nullptr);
