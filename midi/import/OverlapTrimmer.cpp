#include "midi/import/OverlapTrimmer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

u32 TrimHand(BG_NoteList& list, u32 hand)
{
    std::vector<BG_ImportNote*> notes;
    for (BG_ImportNote& note : list.mNotes)
        if (note.mHand == hand && !note.mDropped) notes.push_back(&note);
    std::stable_sort(notes.begin(), notes.end(),
                     [](const BG_ImportNote* a, const BG_ImportNote* b) { return a->mQStart < b->mQStart; });
    std::array<BG_ImportNote*, 128> lastOfPitch{};
    u32 duplicates = 0;
    for (BG_ImportNote* note : notes) {
        BG_ImportNote*& previous = lastOfPitch[note->mPitch];
        if (previous && previous->mQEnd > note->mQStart) {
            if (previous->mQStart == note->mQStart) {
                previous->mQEnd = std::max(previous->mQEnd, note->mQEnd);
                note->mDropped = true;
                ++duplicates;
                continue;
            }
            previous->mQEnd = note->mQStart;
        }
        previous = note;
    }
    std::vector<i64> onsets;
    for (const BG_ImportNote* note : notes)
        if (!note->mDropped) onsets.push_back(note->mQStart);
    onsets.erase(std::unique(onsets.begin(), onsets.end()), onsets.end());
    for (BG_ImportNote* note : notes) {
        if (note->mDropped) continue;
        auto next = std::upper_bound(onsets.begin(), onsets.end(), note->mQStart);
        if (next == onsets.end()) continue;
        if (note->mQEnd > *next) {
            if ((note->mQEnd - *next) * 4 <= note->mQEnd - note->mQStart) note->mQEnd = *next;
        } else if (!note->mEndOnGrid && (*next - note->mQEnd) * 4 <= *next - note->mQStart) {
            note->mQEnd = *next;
        }
    }
    return duplicates;
}

}  // namespace

u32 BG_TrimOverlaps(BG_NoteList& list)
{
    u32 duplicates = 0;
    for (u32 hand : {kRightHand, kLeftHand}) duplicates += TrimHand(list, hand);
    return duplicates;
}
