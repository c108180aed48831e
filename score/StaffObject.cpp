#include "score/StaffObject.h"

#include "base/Error.h"
#include "score/ScoreText.h"

u32 gIgnoreOctaveMarks = 0;

const char* BG_StaffObject::Name() const
{
    return "Undefined Staff Object";
}

void BG_StaffObject::SetDuration(u32 units)
{
    if (units == 0) {
        throw BG_Error("BG_MusicNote::SetDuration: duration is 0");
    }
    mDuration = units;
}

void BG_StaffObject::BinRead(BG_BinRecordFile& file)
{
    FailNoRecord("BinRead", file);
}

void BG_StaffObject::BinWrite(BG_BinRecordFile& file)
{
    FailNoRecord("BinWrite", file);
}

void BG_StaffObject::TextRead(BG_TextRecordFile& file)
{
    FailNoRecord("TextRead", file);
}

void BG_StaffObject::FailNoRecord(const char* operation, const BG_StaffObjectFile& file) const
{
    throw BG_Error(ScoreText("Staff object of type %d is not implements %s for file %s",
                             static_cast<int>(mType), operation, file.FileName().c_str()));
}
