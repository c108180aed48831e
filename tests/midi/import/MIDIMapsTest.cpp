// The tempo, meter and key maps of a MIDI file: the meter of a time
// signature, the tempo's time per unit, and the later changes a score
// cannot follow.
#include <gtest/gtest.h>

#include "base/Format.h"
#include "midi/import/MIDIMaps.h"

namespace {

TEST(MIDIMaps, ATimeSignatureCountsItsBeatsAsTheClicksOrTheCompoundMeterSay)
{
    struct Case {
        u32 numerator, power, clocks;
        const char* meter;  // beats of units, measure in thirds
    } cases[] = {
        {4, 2, 24, "4 of 16, 192"},
        {3, 4, 24, "3 of 4, 36"},      // 3/16: a quarter click does not fit
        {3, 2, 24, "3 of 16, 144"},
        {2, 1, 48, "2 of 32, 192"},    // 2/2 clicking halves
        {2, 1, 24, "4 of 16, 192"},    // 2/2 clicking quarters counts quarters
        {6, 3, 36, "2 of 24, 144"},    // 6/8 clicking dotted quarters
        {6, 3, 24, "2 of 24, 144"},    // a quarter click in eighths is no help: compound
        {9, 3, 36, "3 of 24, 216"},
        {12, 3, 36, "4 of 24, 288"},
        {3, 3, 24, "3 of 8, 72"},      // 3/8 is simple
        {7, 3, 24, "7 of 8, 168"},
        {6, 3, 12, "6 of 8, 144"},     // clicking eighths counts eighths
        {4, 2, 30, "4 of 16, 192"},    // a click of no note value is ignored
        {5, 2, 24, "5 of 16, 240"},
    };
    for (const Case& c : cases) {
        BG_MIDITimeSignature signature;
        signature.mNumerator = c.numerator;
        signature.mDenominatorPower = c.power;
        signature.mClocksPerClick = c.clocks;
        const BG_ImportMeter meter = BG_MeterOf(signature);
        EXPECT_EQ(BG_Format("%u of %u, %lld", meter.mBeats, meter.mBeat, static_cast<long long>(meter.mMeasure)),
                  c.meter)
            << c.numerator << "/" << (1u << c.power) << " clicks " << c.clocks;
    }
}

TEST(MIDIMaps, TheFirstOfEachMapIsKeptAndLaterChangesAreReported)
{
    struct Case {
        std::vector<BG_MIDITempo> tempos;
        std::vector<BG_MIDITimeSignature> meters;
        std::vector<BG_MIDIKeySignature> keys;
        u32 timeCompression;
        const char* timeSignature;
        std::vector<std::string> notices;
    } cases[] = {
        {{}, {}, {}, 31, "4/4 (4 beats of 16 units)", {}},  // 120 a minute: 31.25 ms a unit
        {{{0, 750000}}, {{0, 6, 3, 36}}, {}, 47, "6/8 (2 beats of 24 units)", {}},
        {{{0, 100}}, {}, {}, 1, "4/4 (4 beats of 16 units)", {}},  // never below 1 ms
        // The same value again is no change.
        {{{0, 500000}, {960, 500000}, {1920, 400000}},
         {{0, 3, 2, 24}, {960, 3, 2, 24}, {1920, 4, 2, 24}, {2880, 2, 2, 24}},
         {{0, -1, false}, {960, -1, true}, {1920, 2, false}},
         31,
         "3/4 (3 beats of 16 units)",
         {"1 later tempo change: the score keeps the first tempo throughout",
          "2 later time signature changes: the score keeps 3/4 throughout, so later bar lines are the score's own",
          "1 later key signature change: the score keeps the first key"}},
        // Shorter than two units: 4/4 instead, also in what the changes keep.
        {{}, {{0, 1, 6, 24}, {960, 3, 2, 24}}, {}, 31, "4/4 (4 beats of 16 units)",
         {"time signature 1/64 is too short for a measure: 4/4 is used",
          "1 later time signature change: the score keeps 4/4 throughout, so later bar lines are the score's own"}},
    };
    for (const Case& c : cases) {
        BG_MIDISequence sequence;
        sequence.mTempos = c.tempos;
        sequence.mTimeSignatures = c.meters;
        sequence.mKeySignatures = c.keys;
        BG_MIDIImportReport report;
        const BG_ImportMeter meter = BG_ReadMIDIMaps(sequence, report);
        EXPECT_EQ(report.mTimeCompression, c.timeCompression) << c.timeSignature;
        EXPECT_EQ(report.mTimeSignature, c.timeSignature);
        // The meter answered is the one the report names.
        EXPECT_NE(std::string(c.timeSignature).find(BG_Format("(%u beats of %u units)", meter.mBeats, meter.mBeat)),
                  std::string::npos);
        EXPECT_EQ(report.mNotices, c.notices) << c.timeSignature;
    }
}

}  // namespace
