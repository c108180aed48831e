// Whole-file reading and crash-safe replacement of files.
#pragma once

#include <string>

// Reads a regular file into bytes. Answers false (bytes untouched) when the
// name is not a readable regular file; why then holds the system's reason.
bool BG_ReadWholeFile(const std::string& name, std::string& bytes, std::string* why = nullptr);

// Replaces a file so that readers see either the old or the new contents,
// never a mixture: Begin creates a temporary file in the target's folder,
// Commit writes the bytes into it, makes them durable, closes it and renames
// it over the target. A failure at any step, or an object destroyed before
// Commit, removes the temporary file and leaves the target untouched.
class BG_AtomicFile {
public:
    BG_AtomicFile() = default;
    BG_AtomicFile(const BG_AtomicFile&) = delete;
    BG_AtomicFile& operator=(const BG_AtomicFile&) = delete;
    ~BG_AtomicFile() { Abandon(); }

    bool Begin(const std::string& target, std::string* why = nullptr);
    bool Commit(const std::string& bytes, std::string* why = nullptr);
    void Abandon();

    bool IsOpen() const { return mDescriptor >= 0; }
    const std::string& TemporaryName() const { return mTemporaryName; }

private:
    int mDescriptor = -1;
    std::string mTarget;
    std::string mTemporaryName;
};
