// The tempo, meter and key maps of a MIDI file: a score has one tempo, one
// meter and one key throughout, so the first of each is what it keeps and
// later changes are reported.
#pragma once

#include "midi/MIDISequence.h"
#include "midi/import/MIDIImportReport.h"
#include "midi/import/NoteList.h"

// A whole measure from a time signature: compound meters (6/8, 9/8,
// 12/8...) count dotted beats; the metronome clicks say which beat when
// they fit.
BG_ImportMeter BG_MeterOf(const BG_MIDITimeSignature& signature);

// Reports the first tempo (and the time compression it gives), the time
// signature and the later changes of all three maps; answers the meter (4/4
// where the file's first time signature is too short for a measure).
BG_ImportMeter BG_ReadMIDIMaps(const BG_MIDISequence& sequence, BG_MIDIImportReport& report);
