// The notes of a score as they sound: hand, pitch, onset and length in
// units (triplets resolved), each chain of tied notes as one note.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "score/MusicNoteAccord.h"
#include "score/StaffObjectArray.h"

struct SoundingNote {
    u32 mLeft;
    u32 mPitch;
    double mStart;
    double mLength;
    u32 mFlat;  // spelled as a flat
};

inline std::vector<SoundingNote> SoundingNotes(const BG_StaffObjectArray& score)
{
    struct Placed {
        double mStart, mLength;
        const BG_MusicNoteAccord* mChord;
    };
    std::vector<Placed> chords;
    const BG_TriolObject* open[2] = {};
    for (BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(score)) {
        const u32 left = object->mLeft ? 1 : 0;
        if (object->mType == kTriolType) {
            auto* triol = static_cast<const BG_TriolObject*>(object);
            open[left] = triol->mEnd ? nullptr : triol;
        } else if (object->mType == kAccordType) {
            double start = object->mLocation, length = object->mDuration;
            if (const BG_TriolObject* t = open[left]) {
                const double f = double(t->mDuration) / double(t->mInnerDuration);
                start = t->mLocation + start * f;
                length *= f;
            }
            chords.push_back({start, length, static_cast<const BG_MusicNoteAccord*>(object)});
        }
    }
    std::stable_sort(chords.begin(), chords.end(), [](const Placed& a, const Placed& b) { return a.mStart < b.mStart; });
    std::vector<SoundingNote> notes;
    std::map<std::pair<u32, u32>, std::size_t> tied;  // (hand, pitch) -> chain
    for (const Placed& placed : chords) {
        for (const BG_MusicNote* note : placed.mChord->Notes()) {
            const auto key = std::make_pair(placed.mChord->mLeft ? 1u : 0u, note->mNote);
            auto chain = tied.find(key);
            if (note->mTieEnd && chain != tied.end() &&
                std::abs(notes[chain->second].mStart + notes[chain->second].mLength - placed.mStart) < 1e-6) {
                notes[chain->second].mLength += placed.mLength;
            } else {
                notes.push_back({key.first, note->mNote, placed.mStart, placed.mLength, note->mFlat});
                chain = tied.end();
            }
            const std::size_t index = chain != tied.end() ? chain->second : notes.size() - 1;
            if (note->mTie) tied[key] = index;
            else tied.erase(key);
        }
    }
    std::sort(notes.begin(), notes.end(), [](const SoundingNote& a, const SoundingNote& b) {
        if (std::abs(a.mStart - b.mStart) > 1e-6) return a.mStart < b.mStart;
        if (a.mLeft != b.mLeft) return a.mLeft > b.mLeft;  // the bass staff first
        return a.mPitch < b.mPitch;
    });
    return notes;
}

// "R67@16+8" (right hand, pitch 67 at 16 for 8 units), one per note.
inline std::vector<std::string> SoundingText(const BG_StaffObjectArray& score)
{
    std::vector<std::string> lines;
    for (const SoundingNote& n : SoundingNotes(score)) {
        char line[64];
        std::snprintf(line, sizeof line, "%c%u@%.8g+%.8g", n.mLeft ? 'L' : 'R', n.mPitch, n.mStart, n.mLength);
        lines.push_back(line);
    }
    return lines;
}
