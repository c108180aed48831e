// The files that staff objects read their records from and write them to.
// The song-file readers and writers derive from these: the binary song file
// from BG_BinRecordFile, the text notation from BG_TextRecordFile.
#pragma once

#include <string>

class BG_StaffObjectFile {
public:
    // The name of the file being read or written, for error texts.
    virtual const std::string& FileName() const = 0;

protected:
    ~BG_StaffObjectFile() = default;
};

class BG_BinRecordFile : public BG_StaffObjectFile {
protected:
    ~BG_BinRecordFile() = default;
};

class BG_TextRecordFile : public BG_StaffObjectFile {
protected:
    ~BG_TextRecordFile() = default;
};
