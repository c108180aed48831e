#include "midi/musicxml/MusicXMLHands.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Format.h"

namespace {

// The clef a part's first staff starts with: treble unless it says bass.
bool StartsInBass(const BG_MusicXMLPart& part)
{
    for (const BG_MusicXMLMark& mark : part.mMarks)
        if (mark.mStaff == 1 &&
            (mark.mKind == BG_MusicXMLMark::kTrebleClef || mark.mKind == BG_MusicXMLMark::kBassClef))
            return mark.mKind == BG_MusicXMLMark::kBassClef;
    return false;
}

const char* HandName(int hand) { return hand == int(kLeftHand) ? "left hand" : "right hand"; }

}  // namespace

int BG_MusicXMLHands::HandOf(std::size_t part, u32 staff) const
{
    const std::vector<int>& staves = mStaffHands[part];
    return staff >= 1 && staff <= staves.size() ? staves[staff - 1] : -1;
}

bool BG_MusicXMLHands::IsUsed(std::size_t part) const
{
    const std::vector<int>& staves = mStaffHands[part];
    return std::any_of(staves.begin(), staves.end(), [](int hand) { return hand >= 0; });
}

BG_MusicXMLHands BG_ChooseHands(const std::vector<BG_MusicXMLPart>& parts, const std::vector<u32>& picked)
{
    for (u32 number : picked)
        if (number > parts.size())
            throw BG_Error(BG_Format("--parts: the score has %zu part%s, there is no part %u", parts.size(),
                                     parts.size() == 1 ? "" : "s", number));
    BG_MusicXMLHands hands;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        hands.mStaffHands.emplace_back(parts[i].mStaves, -1);
        const bool isPicked = picked.empty() || std::count(picked.begin(), picked.end(), u32(i + 1)) != 0;
        if (!isPicked) hands.mUses.push_back("left out: not in --parts");
        else if (parts[i].mPercussion) hands.mUses.push_back("left out: percussion");
        else if (parts[i].mNotes.empty()) hands.mUses.push_back("left out: no notes");
        else {
            hands.mUses.push_back("left out: accompaniment");
            candidates.push_back(i);
        }
    }
    auto take = [&](std::size_t part, int hand) {
        hands.mStaffHands[part][0] = hand;
        hands.mUses[part] = HandName(hand);
    };
    auto twoStaves = std::find_if(candidates.begin(), candidates.end(),
                                  [&](std::size_t i) { return parts[i].mStaves >= 2; });
    if (twoStaves != candidates.end()) {
        const std::size_t part = *twoStaves;
        hands.mStaffHands[part][0] = int(kRightHand);
        hands.mStaffHands[part][1] = int(kLeftHand);
        hands.mUses[part] = "staff 1 right hand, staff 2 left hand";
        if (parts[part].mStaves > 2) hands.mUses[part] += BG_Format(", staves 3 to %u left out", parts[part].mStaves);
    } else if (candidates.size() >= 2) {
        const std::size_t first = candidates[0], second = candidates[1];
        const bool swapped = StartsInBass(parts[first]) && !StartsInBass(parts[second]);
        take(first, int(swapped ? kLeftHand : kRightHand));
        take(second, int(swapped ? kRightHand : kLeftHand));
    } else if (candidates.size() == 1) {
        take(candidates[0], int(StartsInBass(parts[candidates[0]]) ? kLeftHand : kRightHand));
    }
    return hands;
}
