#include "score/Note.h"

#include "app/Error.h"

namespace {

constexpr u32 kSharpSteps[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr u32 kFlatSteps[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
constexpr bool kBlackKeys[12] = {false, true, false, true, false, false,
                                 true, false, true, false, true, false};

}  // namespace

void BG_Note::SetNote(u32 pitch, u32 flat)
{
    if (pitch > 127) {
        throw BG_Error("BG_Note::SetNote:/nNote is more than 127");
    }
    mNote = pitch;
    mFlat = flat;
}

u32 BG_Note::LineOf(u32 pitch, u32 flat)
{
    const u32 pitchClass = pitch % 12;
    return 7 * (pitch / 12) + (flat == 1 ? kFlatSteps[pitchClass] : kSharpSteps[pitchClass]);
}

bool BG_Note::IsBlackKey(u32 pitch)
{
    return kBlackKeys[pitch % 12];
}
