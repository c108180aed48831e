// Three-measure songs in every meter from 1/4 to 12/8, each hand silent for
// a whole measure: the right hand plays a note at the start of measures 1
// and 3, the left hand one at the start of measure 2. As a MIDI file, and
// as a text song whose silences are rests of the measure's length.
#pragma once

#include <string>
#include <vector>

#include "base/Format.h"
#include "midi/MIDIBytes.h"

struct BG_MeterSong {
    u32 mNumerator;
    u32 mDenominator;  // 4 or 8

    std::string Name() const { return std::to_string(mNumerator) + "_" + std::to_string(mDenominator); }
    // Units of the denominator's note: 16 a quarter, 8 an eighth.
    u32 NoteUnits() const { return 64 / mDenominator; }
    u32 MeasureUnits() const { return mNumerator * NoteUnits(); }
    // As the score counts beats: 6/8, 9/8 and 12/8 in dotted quarters.
    bool Compound() const { return mDenominator == 8 && mNumerator > 3 && mNumerator % 3 == 0; }

    std::string MIDIFile() const
    {
        const u32 division = 96;
        const u64 note = division * 4 / mDenominator;
        const u64 measure = mNumerator * note;
        TrackBytes track;
        track.Name("Meter " + std::to_string(mNumerator) + "/" + std::to_string(mDenominator));
        track.TimeSignature(0, int(mNumerator), mDenominator == 4 ? 2 : 3);
        track.Note(0, note, 72).Note(2 * measure, 2 * measure + note, 72);
        track.Note(measure, measure + note, 48, 1);
        return MIDIFileOf(division, {track.Chunk()});
    }

    std::string TextSong() const
    {
        const u32 note = NoteUnits();
        const u32 measure = MeasureUnits();
        std::string text = BG_Format("TITLE Meter %u/%u\nAUTHOR Tests\nBEATS_PER_MEASURE %u\nBEAT %u\nTEMPO 120\n",
                                     mNumerator, mDenominator, Compound() ? mNumerator / 3 : mNumerator,
                                     Compound() ? 3 * note : note);
        auto rest = [&](const char* hand, u32 length, u32 at) {
            if (length > 0) text += BG_Format("REST %s %u %u\n", hand, length, at);
        };
        text += BG_Format("NOTE 72 0 %u 0\n", note);
        rest("RIGHT", measure - note, note);
        rest("RIGHT", measure, measure);
        text += BG_Format("NOTE 72 0 %u %u\n", note, 2 * measure);
        rest("RIGHT", measure - note, 2 * measure + note);
        rest("LEFT", measure, 0);
        text += BG_Format("NOTE 48 1 %u %u\n", note, measure);
        rest("LEFT", measure - note, measure + note);
        rest("LEFT", measure, 2 * measure);
        return text;
    }
};

inline std::vector<BG_MeterSong> BG_EveryMeter()
{
    std::vector<BG_MeterSong> meters;
    for (u32 denominator : {4u, 8u})
        for (u32 numerator = 1; numerator <= 12; ++numerator) meters.push_back({numerator, denominator});
    return meters;
}
