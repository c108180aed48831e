// Overlaps of one hand's quantised notes, as played rather than written: a
// key struck again ends its earlier sound (struck twice at once, the
// second is dropped); a note held into the hand's next onset by a little
// (legato playing) ends there, and one let go a little before it (a played,
// not a written, gap) lasts to it.
#pragma once

#include "midi/import/NoteList.h"

// Trims both hands' notes; answers the notes dropped as the same key
// struck twice at once.
u32 BG_TrimOverlaps(BG_NoteList& list);
// Only the keys struck again, for notes as written (their lengths are
// the file's): answers the notes dropped as struck twice at once.
u32 BG_EndRestruckKeys(BG_NoteList& list);
