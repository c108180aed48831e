// The settings that open a song, whatever its file format.
#pragma once

#include <string>

#include "base/Types.h"

struct BG_SongHeader {
    std::string mTitle;
    std::string mAuthor;
    u32 mTaktBitNumber = 4;    // beats per measure
    u32 mBitDuration = 16;     // the beat in sixty-fourths
    u32 mBitsPerMinute = 120;
    u32 mKeyAlterations = 0;   // 0 to 7
    u32 mFlats = 0;            // the key signature uses flats
    u32 mCloseStaffs = 0;
    u32 mCompactStems = 0;
    u32 mShowTactNumber = 2;   // measures per page
};
