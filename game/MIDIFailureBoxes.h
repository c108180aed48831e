// What the learner is told when a MIDI device fails: the boxes for each
// failure the MIDI port hands back, in the order they are shown.
#pragma once

#include <string>
#include <vector>

#include "midi/MIDI.h"

struct BG_MIDIBox {
    std::string mCaption;
    std::string mText;
    bool operator==(const BG_MIDIBox&) const = default;
};

// None when nothing failed. The boxes carry the exclamation icon.
std::vector<BG_MIDIBox> BG_MIDIFailureBoxes(const BG_MIDIFailure& failure);
