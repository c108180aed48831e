// The base of the program's file classes. Files are read whole into memory
// and written into memory; a write reaches the disk only when it is
// committed, through a temporary file renamed over the target, so that a
// failed or abandoned write never leaves a partial file behind.
#pragma once

#include <cstring>
#include <string>

#include "base/Types.h"
#include "platform/FileIO.h"

class BG_File {
public:
    BG_File() = default;
    BG_File(const BG_File&) = delete;
    BG_File& operator=(const BG_File&) = delete;
    virtual ~BG_File();

    // Ends reading, or abandons a write that was not committed.
    virtual void Close();

    bool IsOpenForReading() const { return mReading; }
    bool IsOpenForWriting() const { return mWriting; }

    // With deferral on, a finished write is only prepared (complete and on
    // disk under a temporary name); Publish then puts it in place. Files
    // that belong together are prepared first and published last, so that
    // a failure in any leaves all targets as they were. An unpublished
    // file is removed when this object goes.
    void DeferPublishing(bool defer = true) { mDeferPublishing = defer; }
    // Throws BG_Error when the rename fails (the target is then untouched).
    void Publish();

    std::string mFileName;

protected:
    // Reading: false when the file cannot be opened or read. A file of
    // more than maxBytes is refused before it is read: BG_Error saying so,
    // under the text `what` names ("binary song").
    bool OpenReading(const std::string& name, std::size_t maxBytes, const char* what);
    // Reads bytes handed over by the caller, as if they were a file's.
    void OpenReadingBytes(const std::string& name, std::string bytes);
    // Copies count bytes to out; false (nothing consumed) at the end.
    // Inline: readers take their records byte by byte.
    bool Get(void* out, std::size_t count)
    {
        if (!mReading || mReadData.size() - mReadPosition < count) return false;
        std::memcpy(out, mReadData.data() + mReadPosition, count);
        mReadPosition += count;
        return true;
    }
    bool AtEnd() const { return mReadPosition >= mReadData.size(); }

    // Writing: false when no file can be created beside name.
    bool OpenWriting(const std::string& name);
    bool Put(const void* bytes, std::size_t count);
    std::size_t WritePosition() const { return mWritePosition; }
    // Moves the write position inside what is written already.
    bool SeekWrite(std::size_t position);
    // Replaces the target with what was written; throws BG_Error on failure
    // (the target is then untouched). Closes the file either way.
    void Commit();

    std::string mReadData;
    std::size_t mReadPosition = 0;

private:
    bool mReading = false;
    bool mWriting = false;
    bool mDeferPublishing = false;
    BG_AtomicFile mPrepared;
    std::string mWriteData;
    std::size_t mWritePosition = 0;
    BG_AtomicFile mTarget;
};

// A file of bytes (song files, MIDI files).
class BG_BinFile : public BG_File {};

// A file read as text (text songs).
class BG_TextFile : public BG_File {};
