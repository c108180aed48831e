// Moves played notes onto a grid. Each beat of each hand gets the coarsest
// grid its onsets lie on (straight before triplet at about the same size:
// sixteenths, eighth triplets, thirty-seconds, sixteenth triplets,
// sixty-fourths); onsets and ends move onto the grid of the beat they fall
// in. A beat where notes only end takes a straight grid its ends lie on
// exactly (written lengths), else sixteenths; so does every such beat of a
// file whose onsets lie off the grid (played, not written), and there the
// ends count as releases of keys, not lengths.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "midi/import/NoteList.h"

class BG_Quantiser {
public:
    // Fills every note's quantised start and end (a note never ends before
    // one step after its start), whether its end is a written length, and
    // the list's grid of each beat. Counts the beats of each grid by its
    // name ("sixteenths", "eighth triplets"...).
    static void Quantise(BG_NoteList& list, std::map<std::string, u32>& gridBeats);

private:
    BG_Quantiser(BG_NoteList& list, std::map<std::string, u32>& gridBeats);
    void QuantiseOnsets(u32 hand);
    void QuantiseEnds(u32 hand);
    bool Performed() const;
    i64 OnsetWindow(double position) const;
    i64 ChooseStep(i64 windowStart, const std::vector<double>& positions, bool count);
    i64 Snap(double position, u32 hand, i64 window) const;

    BG_NoteList& mList;
    std::map<std::string, u32>& mGridBeats;
    u32 mOnsets = 0;
    u32 mOnsetsOffGrid = 0;
};
