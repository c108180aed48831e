#include "game/KeyLights.h"

#include <algorithm>

#include "play/Keyboard.h"
#include "score/StaffObjectArray.h"
#include "score/StaffObjectCast.h"

BG_KeyLights BG_LightKeys(const BG_StaffObjectArray& score, const BG_Keyboard& keyboard)
{
    BG_KeyLights lights{};
    for (const BG_StaffObject* object : score.mStateLists[kStateDue]) {
        const BG_StaffNote* note = AsStaffNote(object);
        if (note != nullptr && note->mAutomatic == 0 && note->mDone == 0 && note->mNote < lights.size()) {
            lights[note->mNote] = note->mLeft != 0 ? BG_KeyLight::LeftHand : BG_KeyLight::RightHand;
        }
    }
    const bool judged = score.mHandMode != 0 && score.mFinished == 0;
    for (u32 pitch = 0; pitch < lights.size(); ++pitch) {
        if (keyboard.LiveVelocity(pitch) == 0) {
            continue;
        }
        lights[pitch] = judged && keyboard.WrongKeyDown(pitch) != 0 ? BG_KeyLight::Wrong : BG_KeyLight::Held;
    }
    return lights;
}

BG_KeySpan BG_KeyboardSpan(const BG_StaffObjectArray& score)
{
    u32 lowest = 127;
    u32 highest = 0;
    for (const BG_StaffObjectList& list : score.mStateLists) {
        for (const BG_StaffObject* object : list) {
            if (const BG_StaffNote* note = AsStaffNote(object); note != nullptr && note->mNote <= 127) {
                lowest = std::min(lowest, note->mNote);
                highest = std::max(highest, note->mNote);
            }
        }
    }
    if (lowest > highest) {
        return {};
    }
    BG_KeySpan span{lowest - lowest % 12, highest - highest % 12 + 11};
    if (span.mLast - span.mFirst + 1 < 24) {
        // The notes nearer the lower edge get the octave below.
        if (lowest - span.mFirst <= span.mLast - highest && span.mFirst >= 12) {
            span.mFirst -= 12;
        } else {
            span.mLast += 12;
        }
    }
    // MIDI ends at G9: the top octave is cut there.
    span.mLast = std::min<u32>(span.mLast, 127);
    return span;
}
