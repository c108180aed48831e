// Whole binary songs: header, objects, and the short read of a title.
#include <memory>
#include <new>

#include "base/Error.h"
#include "score/KeySwitchObject.h"
#include "score/MusicNoteAccord.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/StaffObjectArray.h"
#include "score/TriolObject.h"
#include "songfile/BinStaffObjectFile.h"
#include "base/Format.h"

namespace {

constexpr u8 kTagAccord = 1;
constexpr u8 kTagPause = 2;
constexpr u8 kTagTriol = 4;
constexpr u8 kTagKeySwitch = 8;
constexpr u8 kTagOctave = 16;

template <class T>
std::unique_ptr<BG_StaffObject> Create(const char* failure)
{
    try {
        return std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        throw BG_Error(failure);
    }
}

std::unique_ptr<BG_StaffObject> CreateForTag(u8 tag)
{
    switch (tag) {
    case kTagAccord: return Create<BG_MusicNoteAccord>("Failure to create a music accord object");
    case kTagPause: return Create<BG_PauseObject>("Failure to create a pause object");
    case kTagTriol: return Create<BG_TriolObject>("Failure to create a triol object");
    case kTagKeySwitch: return Create<BG_KeySwitchObject>("Failure to create a key switch object");
    case kTagOctave: return Create<BG_OctaveObject>("Failure to create a key switch object");
    default: throw BG_Error(BG_Format(" Unknown tag: %X ", tag));
    }
}

u8 TagFor(const BG_StaffObject& object)
{
    switch (object.mType) {
    case kAccordType: return kTagAccord;
    case kPauseType: return kTagPause;
    case kTriolType: return kTagTriol;
    case kKeySwitchType: return kTagKeySwitch;
    case kOctaveType: return kTagOctave;
    default: throw BG_Error("Uknown staff object type");
    }
}

}  // namespace

void BG_BinStaffObjectFile::ResetBookkeeping()
{
    mLocation = mPreviousLocation = 0;
    mOpenLeftTriol = mOpenRightTriol = 0xFFFFFFFF;
    mLeftTriolOpen = mRightTriolOpen = false;
    mObjectCount = 0;
}

void BG_BinStaffObjectFile::TrackTriol(const BG_StaffObject& object)
{
    const auto& triol = static_cast<const BG_TriolObject&>(object);
    bool left = triol.mLeft != 0;
    bool& open = left ? mLeftTriolOpen : mRightTriolOpen;
    u32& openLocation = left ? mOpenLeftTriol : mOpenRightTriol;
    if (!triol.mEnd) {
        if (open)
            throw BG_Error(BG_Format(left ? "Inside left triol of %ul location is another triol of %ul location"
                                          : "Inside right triol of %ul location is another triol of %ul location",
                                     openLocation, triol.mLocation));
        open = true;
        openLocation = triol.mLocation;
    } else {
        if (!open)
            throw BG_Error(BG_Format(left ? "End of left triol with location %ul \ngoes before any triol object"
                                          : "End of right triol with location %ul \ngoes before any triol object",
                                     triol.mLocation));
        open = false;
        openLocation = 0xFFFFFFFF;
    }
}

void BG_BinStaffObjectFile::ReadHeaderInto(BG_StaffObjectArray& score)
{
    score.mSongEnd = 1;
    ReadHeader();
    ReadTitle(score.mTitle);
    ReadAuthor(score.mAuthor);
    score.SetTaktBitNumber(ReadTaktBitNumber());
    score.SetBitDuration(ReadBitDuration());
    score.SetShowTactNumber(ReadShowTactNumber());
    score.SetBitsPerMinute(ReadBitsPerMinute());
    u8 key = ReadKeyFlags();
    score.SetKeyAlterations(key & 7u, (key >> 7) & 1u);
    if (key & 0x10) {
        score.mCompactStems = 1;
        score.mCloseStaffs = 1;
    } else {
        score.mCompactStems = 0;
        score.mCloseStaffs = (key >> 3) & 1u;
    }
}

void BG_BinStaffObjectFile::ReadObjects(BG_StaffObjectArray& score)
{
    ResetBookkeeping();
    while (!AtEnd()) {
        u8 tag = ReadByte("Error to read an object tag");
        try {
            std::unique_ptr<BG_StaffObject> object = CreateForTag(tag);
            object->BinRead(*this);
            if (object->mType == kTriolType) TrackTriol(*object);
            mPreviousLocation = mLocation;
            mLocation = object->mLocation;
            score.Append(object.release());
            ++mObjectCount;
        } catch (const BG_Error& error) {
            throw BG_Error(BG_Format("Error read bin after %u object and time %lu-%lu:\n %s", mObjectCount,
                                     static_cast<unsigned long>(mLocation),
                                     static_cast<unsigned long>(mPreviousLocation), error.c_str()));
        }
    }
}

void BG_BinStaffObjectFile::WriteObjects(BG_StaffObjectArray& score)
{
    ResetBookkeeping();
    for (BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(score)) {
        try {
            if (!object) throw BG_Error("Zero object in staff object list to write");
            u8 tag = TagFor(*object);
            if (tag == kTagTriol) TrackTriol(*object);
            WriteByte(tag, "Error to write an object tag");
            object->BinWrite(*this);
            mPreviousLocation = mLocation;
            mLocation = object->mLocation;
            ++mObjectCount;
        } catch (const BG_Error& error) {
            throw BG_Error(BG_Format("Error write bin after %u object and time %lu-%lu:\n %s", mObjectCount,
                                     static_cast<unsigned long>(mLocation),
                                     static_cast<unsigned long>(mPreviousLocation), error.c_str()));
        }
    }
}

void BG_BinStaffObjectFile::Read(const std::string& fileName, BG_StaffObjectArray& score)
{
    try {
        OpenForReading(fileName);
        ReadHeaderInto(score);
        ReadObjects(score);
        Close();
    } catch (const BG_Error& error) {
        Close();
        throw BG_Error(BG_Format("Error read file %s:\n %s", fileName.c_str(), error.c_str()));
    }
}

void BG_BinStaffObjectFile::ReadBytes(const std::string& name, std::string bytes, BG_StaffObjectArray& score)
{
    try {
        OpenForReadingBytes(name, std::move(bytes));
        ReadHeaderInto(score);
        ReadObjects(score);
        Close();
    } catch (const BG_Error& error) {
        Close();
        throw BG_Error(BG_Format("Error read file %s:\n %s", name.c_str(), error.c_str()));
    }
}

void BG_BinStaffObjectFile::Write(const std::string& fileName, BG_StaffObjectArray& score)
{
    try {
        OpenForWriting(fileName);
        WriteHeader();
        WriteTitle(score.mTitle);
        WriteAuthor(score.mAuthor);
        WriteTaktBitNumber(score.mTaktBitNumber);
        WriteBitDuration(score.mBitDuration);
        WriteShowTactNumber(score.mShowTactNumber);
        WriteBitsPerMinute(score.BitsPerMinute());
        WriteKeyFlags(score.mKeyAlterations, score.mFlats, score.mCloseStaffs, score.mCompactStems);
        WriteObjects(score);
        Save();
    } catch (const BG_Error& error) {
        Close();
        throw BG_Error(BG_Format("Error write binary file %s:\n %s", fileName.c_str(), error.c_str()));
    }
}

void BG_BinStaffObjectFile::ReadDescription(const std::string& fileName, std::string& title, std::string& author)
{
    try {
        OpenForReading(fileName);
        ReadHeader();
        ReadTitle(title);
        ReadAuthor(author);
        Close();
    } catch (const BG_Error& error) {
        Close();
        throw BG_Error(
            BG_Format("Error read song description from file\n %s:\n %s", fileName.c_str(), error.c_str()));
    }
}
