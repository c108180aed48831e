// The key of a song: its signature, and the key's name for the report.
// Without a key signature in the file the key is estimated from the notes
// with the Krumhansl-Kessler key profiles, weighted by the notes' lengths.
#pragma once

#include <string>
#include <vector>

#include "midi/import/NoteList.h"

struct BG_ImportKey {
    int mSharps = 0;   // negative: flats
    std::string mName;  // "G major", "C# minor"
};

// The best-matching of the 24 keys for the quantised notes not dropped
// (C major when nothing sounds).
BG_ImportKey BG_EstimateKey(const std::vector<BG_ImportNote>& notes);
// "G major" for one sharp; "E minor" for one sharp in minor.
std::string BG_KeyName(int sharps, bool minor);
// "no sharps or flats", "1 sharp", "3 flats".
std::string BG_KeySignatureText(int sharps);
