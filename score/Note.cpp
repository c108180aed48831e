#include "score/Note.h"

#include "base/Error.h"

void BG_Note::SetNote(u32 pitch, u32 flat)
{
    if (pitch > 127) {
        throw BG_Error("BG_Note::SetNote:/nNote is more than 127");
    }
    mNote = pitch;
    mFlat = flat;
}
