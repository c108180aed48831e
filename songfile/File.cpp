#include "songfile/File.h"

#include <algorithm>
#include <cstring>

#include "base/Error.h"
#include "base/Format.h"

BG_File::~BG_File()
{
    BG_File::Close();
}

void BG_File::Close()
{
    // The read buffer keeps its storage for the next file: a program reads
    // song after song with one file object.
    mReading = false;
    mReadData.clear();
    mReadPosition = 0;
    mWriting = false;
    mWriteData.clear();
    mWritePosition = 0;
    mTarget.Abandon();
}

bool BG_File::OpenReading(const std::string& name, std::size_t maxBytes, const char* what)
{
    BG_File::Close();
    mFileName = name;
    const std::optional<std::uintmax_t> size = BG_RegularFileSize(name);
    if (size && *size > maxBytes) {
        throw BG_Error(BG_Format("Error to open music file %s: it has %ju bytes, more than a %s ever needs (%zu)",
                                 name.c_str(), *size, what, maxBytes));
    }
    // The limit holds also for a file that grows while it is read.
    if (!BG_ReadWholeFile(name, mReadData, nullptr, maxBytes)) return false;
    mReading = true;
    return true;
}

void BG_File::OpenReadingBytes(const std::string& name, std::string bytes)
{
    BG_File::Close();
    mFileName = name;
    mReadData = std::move(bytes);
    mReading = true;
}

bool BG_File::OpenWriting(const std::string& name)
{
    BG_File::Close();
    mFileName = name;
    if (!mTarget.Begin(name)) return false;
    mWriting = true;
    return true;
}

bool BG_File::Put(const void* bytes, std::size_t count)
{
    if (!mWriting) return false;
    const char* from = static_cast<const char*>(bytes);
    std::size_t overwrite = std::min(count, mWriteData.size() - mWritePosition);
    mWriteData.replace(mWritePosition, overwrite, from, overwrite);
    mWriteData.append(from + overwrite, count - overwrite);
    mWritePosition += count;
    return true;
}

bool BG_File::SeekWrite(std::size_t position)
{
    if (!mWriting || position > mWriteData.size()) return false;
    mWritePosition = position;
    return true;
}

void BG_File::Commit()
{
    if (!mWriting) throw BG_Error(BG_Format("Error to save file %s: file is not open", mFileName.c_str()));
    std::string why;
    std::string bytes = std::move(mWriteData);
    bool saved = mDeferPublishing ? mTarget.Prepare(bytes, &why) : mTarget.Commit(bytes, &why);
    if (saved && mDeferPublishing) mPrepared = std::move(mTarget);
    BG_File::Close();
    if (!saved) throw BG_Error(BG_Format("Error to save file %s: %s", mFileName.c_str(), why.c_str()));
}

void BG_File::Publish()
{
    std::string why;
    if (!mPrepared.Publish(&why)) throw BG_Error(BG_Format("Error to save file %s: %s", mFileName.c_str(), why.c_str()));
}
