#include "platform/DisplayInfo.h"

#include <cstdio>

#include "base/Error.h"

BG_DisplayInfo::BG_DisplayInfo(const BG_DisplayMode& mode, u32 modeNumber)
    : mModeWidth(mode.mWidth), mModeHeight(mode.mHeight), mFrequency(mode.mFrequency), mModeNumber(modeNumber)
{
    char text[64];
    if (mFrequency == 0 || mFrequency == 1) {
        std::snprintf(text, sizeof text, "%u x %u", mModeWidth, mModeHeight);
    } else {
        std::snprintf(text, sizeof text, "%u x %u, %u Hz", mModeWidth, mModeHeight, mFrequency);
    }
    mDescription = text;
}

void BG_DisplayInfoList::BuildDisplayInfoList(BG_DisplayModeSource& source, u32 wantedBitsPerPixel)
{
    ClearDisplayInfoList();
    BG_DisplayMode mode;
    for (u32 index = 0; source.ModeAt(index, mode); ++index) {
        if (mode.mBitsPerPixel == wantedBitsPerPixel) {
            Insert(BG_DisplayInfo(mode, index));
        }
    }
}

void BG_DisplayInfoList::BuildDesktopDisplayInfoList(BG_DisplayModeSource& source)
{
    ClearDisplayInfoList();
    BG_DisplayMode desktop;
    if (source.DesktopMode(desktop)) {
        BuildDisplayInfoList(source, desktop.mBitsPerPixel);
    }
}

void BG_DisplayInfoList::Insert(BG_DisplayInfo info)
{
    // Before the first entry that sorts after the new one, so that equal
    // sizes stay in the order the system gave them.
    auto position = mDisplayInfoList.begin();
    for (; position != mDisplayInfoList.end(); ++position) {
        if (position->mModeWidth > info.mModeWidth ||
            (position->mModeWidth == info.mModeWidth && position->mModeHeight > info.mModeHeight)) {
            break;
        }
    }
    mDisplayInfoList.insert(position, std::move(info));
}

void BG_DisplayInfoList::ClearDisplayInfoList()
{
    mDisplayInfoList.clear();
}

const BG_DisplayInfo* BG_DisplayInfoList::DisplayInfoAt(i32 position) const
{
    if (mDisplayInfoList.empty()) {
        throw BG_Error("Empty display info list");
    }
    if (position < 0 || static_cast<u32>(position) >= mDisplayInfoList.size()) {
        return nullptr;
    }
    auto entry = mDisplayInfoList.begin();
    std::advance(entry, position);
    return &*entry;
}

const BG_DisplayInfo* BG_DisplayInfoList::FindDisplayInfo(u32 width, u32 height) const
{
    const BG_DisplayInfo* found = nullptr;
    for (const BG_DisplayInfo& entry : mDisplayInfoList) {
        if (entry.mModeWidth == width && entry.mModeHeight == height) {
            found = &entry;
        }
    }
    return found;
}
