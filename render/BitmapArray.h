// Numbered series of bitmaps "Data/<name>_<n>_mask.bmp" and
// "Data/<name>_<n>_image.bmp", n counted from 0; the timed series gives every
// frame a duration and picks the frame for a moment of an animation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"
#include "render/Bitmap.h"

// The file names of frame n of a series.
std::string BG_SeriesMaskFile(const std::string& name, u32 n);
std::string BG_SeriesImageFile(const std::string& name, u32 n);

class BG_BitmapArray {
public:
    BG_BitmapArray() = default;
    BG_BitmapArray(const BG_BitmapArray&) = delete;
    BG_BitmapArray& operator=(const BG_BitmapArray&) = delete;

    // Replaces the series; when one pair fails, the array is left empty and
    // the error passed on.
    void Load(const std::string& name, u32 count);
    BG_Bitmap* Bitmap(u32 n) const { return n < mCount ? mBitmaps[n].get() : nullptr; }
    void Release();

    u32 mCount = 0;
    std::vector<std::unique_ptr<BG_Bitmap>> mBitmaps;
};

class BG_TimedBitmapArray {
public:
    BG_TimedBitmapArray() = default;
    BG_TimedBitmapArray(const BG_TimedBitmapArray&) = delete;
    BG_TimedBitmapArray& operator=(const BG_TimedBitmapArray&) = delete;

    // Loads the series as BG_BitmapArray does, then spreads 300 ms over it.
    void Load(const std::string& name, u32 count);
    // Every frame lasts total / count ms, rounded up.
    void SetTotalDuration(u32 total);
    void SetFrameDuration(u32 n, u32 duration);
    BG_Bitmap* Bitmap(u32 n) const { return n < mCount ? mBitmaps[n].get() : nullptr; }
    // The frame showing at time ms; null past the end unless cyclic (time
    // taken modulo the total) or holdLast (the last frame stays).
    BG_Bitmap* FrameAt(u32 time, u32 cyclic, u32 holdLast) const;
    void Release();

    u32 mCount = 0;
    std::vector<std::unique_ptr<BG_Bitmap>> mBitmaps;
    std::vector<u32> mDurations;
    u32 mTotalDuration = 0;
};
