#include "midi/import/OverlapTrimmer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// One hand's notes not dropped, by onset.
std::vector<BG_ImportNote*> HandNotes(BG_NoteList& list, u32 hand)
{
    std::vector<BG_ImportNote*> notes;
    for (BG_ImportNote& note : list.mNotes)
        if (note.mHand == hand && !note.mDropped) notes.push_back(&note);
    std::stable_sort(notes.begin(), notes.end(),
                     [](const BG_ImportNote* a, const BG_ImportNote* b) { return a->mQStart < b->mQStart; });
    return notes;
}

u32 EndRestruck(const std::vector<BG_ImportNote*>& notes)
{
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
    return duplicates;
}

void CloseLegatoAndGaps(const std::vector<BG_ImportNote*>& notes)
{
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
}

}  // namespace

u32 BG_TrimOverlaps(BG_NoteList& list)
{
    u32 duplicates = 0;
    for (u32 hand : {kRightHand, kLeftHand}) {
        const std::vector<BG_ImportNote*> notes = HandNotes(list, hand);
        duplicates += EndRestruck(notes);
        CloseLegatoAndGaps(notes);
    }
    return duplicates;
}

u32 BG_EndRestruckKeys(BG_NoteList& list)
{
    u32 duplicates = 0;
    for (u32 hand : {kRightHand, kLeftHand}) duplicates += EndRestruck(HandNotes(list, hand));
    return duplicates;
}
