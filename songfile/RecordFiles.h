// The song files behind the record-file interfaces that staff objects see.
#pragma once

#include "app/Error.h"
#include "score/StaffObjectCast.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/TextStaffObjectFile.h"

inline BG_BinStaffObjectFile& AsBinFile(BG_BinRecordFile& file)
{
    if (auto* songFile = ExactOrDynamicCast<BG_BinStaffObjectFile>(&file)) return *songFile;
    throw BG_Error("Staff object record needs a binary song file");
}

inline BG_TextStaffObjectFile& AsTextFile(BG_TextRecordFile& file)
{
    if (auto* songFile = ExactOrDynamicCast<BG_TextStaffObjectFile>(&file)) return *songFile;
    throw BG_Error("Staff object record needs a text song file");
}
