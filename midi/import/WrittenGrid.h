// The grid of notes as a notation program wrote them: their places are
// exact, so each beat of each hand takes the grid its onsets and ends lie
// on (a triplet grid where one of them lies on a third of a straight
// value), and nothing moves. Only places the score cannot hold (tuplets
// other than triplets) move to the coarsest grid that keeps them apart,
// as the quantiser's grids go.
#pragma once

#include "midi/import/NoteList.h"

// Fills every note's quantised start and end from its exact one (thirds,
// perhaps fractional) and the list's grid of each beat; answers the notes
// that had to move.
u32 BG_GridOfWrittenNotes(BG_NoteList& list);
