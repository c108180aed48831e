#include "render/BitmapArray.h"

#include <cstdio>
#include <new>

#include "base/Error.h"

namespace {

std::string SeriesFile(const std::string& name, u32 n, const char* suffix)
{
    char number[16];
    std::snprintf(number, sizeof number, "%u", n);
    return "Data/" + name + "_" + number + suffix;
}

// Loads frames 0 to count - 1 into bitmaps; on failure bitmaps is emptied.
void LoadSeries(std::vector<std::unique_ptr<BG_Bitmap>>& bitmaps, const std::string& name, u32 count,
                const char* allocationText)
{
    bitmaps.clear();
    try {
        bitmaps.reserve(count);
    } catch (const std::bad_alloc&) {
        throw BG_Error(allocationText);
    } catch (const std::length_error&) {
        throw BG_Error(allocationText);
    }
    try {
        for (u32 n = 0; n < count; ++n) {
            std::unique_ptr<BG_Bitmap> bitmap(new (std::nothrow) BG_Bitmap);
            if (!bitmap) {
                throw BG_Error("Can't allocate memory");
            }
            bitmap->LoadMaskImage(BG_SeriesMaskFile(name, n), BG_SeriesImageFile(name, n));
            bitmaps.push_back(std::move(bitmap));
        }
    } catch (...) {
        bitmaps.clear();
        throw;
    }
}

}  // namespace

std::string BG_SeriesMaskFile(const std::string& name, u32 n) { return SeriesFile(name, n, "_mask.bmp"); }
std::string BG_SeriesImageFile(const std::string& name, u32 n) { return SeriesFile(name, n, "_image.bmp"); }

void BG_BitmapArray::Load(const std::string& name, u32 count)
{
    Release();
    LoadSeries(mBitmaps, name, count, "BG_BitmapArray::Load: Can't allocate memory");
    mCount = count;
}

void BG_BitmapArray::Release()
{
    mBitmaps.clear();
    mCount = 0;
}

void BG_TimedBitmapArray::Load(const std::string& name, u32 count)
{
    Release();
    try {
        mDurations.assign(count, 0);
    } catch (const std::exception&) {
        throw BG_Error("Can't allocate memory");
    }
    try {
        LoadSeries(mBitmaps, name, count, "Can't allocate memory");
    } catch (...) {
        Release();
        throw;
    }
    mCount = count;
    SetTotalDuration(300);
}

void BG_TimedBitmapArray::SetTotalDuration(u32 total)
{
    if (mCount == 0) {
        return;
    }
    const u32 each = total / mCount + (total % mCount != 0 ? 1 : 0);
    for (u32& duration : mDurations) {
        duration = each;
    }
    mTotalDuration = mCount * each;
}

void BG_TimedBitmapArray::SetFrameDuration(u32 n, u32 duration)
{
    if (n >= mCount) {
        return;
    }
    mTotalDuration += duration - mDurations[n];
    mDurations[n] = duration;
}

BG_Bitmap* BG_TimedBitmapArray::FrameAt(u32 time, u32 cyclic, u32 holdLast) const
{
    if (mCount == 0) {
        return nullptr;
    }
    // A series whose frames all last 0 ms has no length to repeat.
    const u32 t = (cyclic && mTotalDuration != 0) ? time % mTotalDuration : time;
    u32 sum = 0;
    for (u32 n = 0; n < mCount; ++n) {
        sum += mDurations[n];
        if (sum >= t) {
            return mBitmaps[n].get();
        }
    }
    return holdLast ? mBitmaps[mCount - 1].get() : nullptr;
}

void BG_TimedBitmapArray::Release()
{
    mBitmaps.clear();
    mDurations.clear();
    mCount = 0;
    mTotalDuration = 0;
}
