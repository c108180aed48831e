#include "play/SongFacts.h"

#include <algorithm>
#include <cstdio>

#include "base/Error.h"
#include "play/SongLoader.h"
#include "score/StaffObjectArray.h"

bool BG_ReadSongFacts(const std::string& path, BG_SongFacts& facts)
{
    BG_StaffObjectArray score;
    try {
        BG_SongLoader::Load(path, score);
        score.SetHandMode(3);
        score.CountPlayableNotes();
    } catch (const BG_Error&) {
        return false;
    }
    facts = BG_SongFacts();
    for (const BG_StaffObjectList& list : score.mStateLists) {
        for (const BG_StaffObject* object : list) {
            if (object->IsNote()) {
                (object->mLeft != 0 ? facts.mLeftHand : facts.mRightHand) = true;
            }
        }
    }
    facts.mNotes = score.mPlayableNotes;
    const u64 end = score.mSongEnd == 0xFFFFFFFF ? 0 : u64{score.mSongEnd} * score.mTimeCompression;
    facts.mLengthMs = static_cast<u32>(std::min<u64>(end, 0xFFFFFFFF));
    return true;
}

std::string BG_SongFactsText(const BG_SongFacts& facts)
{
    // Rounded to the nearest second.
    const u32 seconds = static_cast<u32>((u64{facts.mLengthMs} + 500) / 1000);
    char text[96];
    if (!facts.mRightHand && !facts.mLeftHand) {
        std::snprintf(text, sizeof text, "no notes, %u:%02u", seconds / 60, seconds % 60);
        return text;
    }
    const char* hands = !facts.mLeftHand ? "right hand" : !facts.mRightHand ? "left hand" : "both hands";
    std::snprintf(text, sizeof text, "%s, %u notes, %u:%02u", hands, facts.mNotes, seconds / 60, seconds % 60);
    return text;
}
