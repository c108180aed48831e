// The parts of a MIDI file: the notes of each channel of each track, the
// unit the hands are chosen from. Percussion and the tracks not picked with
// --tracks are left out here.
#pragma once

#include <string>
#include <vector>

#include "midi/MIDISequence.h"
#include "midi/import/MIDIImportOptions.h"
#include "midi/import/MIDIImportReport.h"

struct BG_MIDIPart {
    u32 mTrack = 0;  // index from 0
    u8 mChannel = 0;
    std::string mName;  // the channel's own name, else the track's
    std::vector<const BG_MIDINote*> mNotes;  // in the sequence
    std::size_t mReportIndex = 0;  // its line in the report's parts
    int mProgram = 0;  // General MIDI, from 0: 0 to 7 are the pianos

    bool IsPiano() const { return mProgram >= 0 && mProgram < 8; }

    double MeanPitch() const;
};

// One report line for every channel of every track with notes (what was
// left out says why); answers the parts kept, pointing into the sequence.
// A track number in the options beyond the file's tracks is an error.
std::vector<BG_MIDIPart> BG_CollectParts(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options,
                                         BG_MIDIImportReport& report);
