// Turns a note list into a score. Each hand's notes struck together with
// the same length become a chord, its silences rests (a silent measure
// gets the rests of a whole measure); lengths are cut at bar lines and at the edges of triplet
// brackets and written as note values tied together. Beats on a triplet
// grid get triplet brackets (neighbours of one measure joined where a note
// runs across), their contents counted in the bracket's inner units. Stems
// point down for chords above their staff's middle line.
#pragma once

#include "midi/import/NoteList.h"

class BG_StaffObjectArray;

class BG_ScoreBuilder {
public:
    // Fills a score (cleared first) with the list's names, tempo, meter,
    // key and notes not dropped, rebuilt and arranged, ready to play.
    // Answers the notes left out for want of a line of their own.
    static u32 Build(const BG_NoteList& list, BG_StaffObjectArray& score);
};
