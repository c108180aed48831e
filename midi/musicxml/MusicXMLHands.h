// Which staves of a MusicXML score the hands play: a part with two staves
// gives the right hand (staff 1) and the left (staff 2); without one, two
// single-staff parts give the hands by their clefs (treble right, bass
// left), else by their order; a single part plays the hand its clef says.
// The first parts that fit are taken, of those picked with --parts when
// given; the others are left out as accompaniment.
#pragma once

#include <string>
#include <vector>

#include "midi/musicxml/MusicXMLPart.h"

struct BG_MusicXMLHands {
    // Per part, the hand of each staff (from staff 1): kRightHand,
    // kLeftHand, or -1 when left out.
    std::vector<std::vector<int>> mStaffHands;
    // Per part, what became of it, for the report: "staff 1 right hand,
    // staff 2 left hand", "left out: accompaniment".
    std::vector<std::string> mUses;

    int HandOf(std::size_t part, u32 staff) const;
    bool IsUsed(std::size_t part) const;
};

// picked: part numbers from 1 (empty: every part); a number beyond the
// parts is an error.
BG_MusicXMLHands BG_ChooseHands(const std::vector<BG_MusicXMLPart>& parts, const std::vector<u32>& picked);
