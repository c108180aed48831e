// One stream of notes divided between the hands by pitch. Notes struck
// together stay in one hand while they lie within an octave (wider, they
// are divided at their widest gap); notes near the split stay in the hand
// that plays the phrase they belong to, and notes struck under a held
// melody note (or over a held bass) are the other hand's.
#pragma once

#include <span>

#include "midi/import/NoteList.h"

// Sets the hand of every note from its played start and end and its pitch.
void BG_SplitByPitch(std::span<BG_ImportNote> notes, u32 split);
