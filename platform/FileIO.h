// Whole-file reading and crash-safe replacement of files.
#pragma once

#include <optional>
#include <string>

// Reads a regular file into bytes, reusing their storage. Answers false
// (bytes then empty) when the name is not a readable regular file; why then
// holds the system's reason.
bool BG_ReadWholeFile(const std::string& name, std::string& bytes, std::string* why = nullptr);

// Replaces a file so that readers see either the old or the new contents,
// never a mixture: Begin creates a temporary file in the target's folder,
// Prepare writes the bytes into it, makes them durable and closes it, and
// Publish renames it over the target (Commit does both). A failure at any
// step, or an object destroyed before Publish, removes the temporary file
// and leaves the target untouched. Preparing several files before
// publishing any keeps a failure in one from changing the others.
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

    bool IsOpen() const { return mDescriptor >= 0; }
    bool IsPrepared() const { return mDescriptor < 0 && !mTemporaryName.empty(); }
    const std::string& TemporaryName() const { return mTemporaryName; }

private:
    int mDescriptor = -1;
    std::string mTarget;
    std::string mTemporaryName;
};
