#include "midi/import/MIDIMaps.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"

namespace {

template <typename Event, typename Same>
u32 LaterChanges(const std::vector<Event>& events, Same same)
{
    u32 changes = 0;
    for (std::size_t i = 1; i < events.size(); ++i)
        if (!same(events[i - 1], events[i])) ++changes;
    return changes;
}

// "2 later tempo changes: the score keeps the first tempo throughout".
void ReportChanges(u32 changes, const char* what, const std::string& kept, BG_MIDIImportReport& report)
{
    if (changes)
        report.mNotices.push_back(BG_Format("%u later %s change%s: the score keeps %s", changes, what,
                                            changes == 1 ? "" : "s", kept.c_str()));
}

}  // namespace

BG_ImportMeter BG_MeterOf(const BG_MIDITimeSignature& signature)
{
    BG_ImportMeter meter;
    const u32 denominatorUnits = 64u >> signature.mDenominatorPower;
    const u32 measureUnits = signature.mNumerator * denominatorUnits;
    u32 beat = denominatorUnits;
    const u32 clickUnits = signature.mClocksPerClick * 2 / 3;  // 24 clocks a quarter of 16 units
    const bool clickIsNoteValue = signature.mClocksPerClick * 2 % 3 == 0 &&
                                  std::find(std::begin(kNoteValues), std::end(kNoteValues), clickUnits) !=
                                      std::end(kNoteValues);
    const bool genericClick = clickUnits == 16 && signature.mDenominatorPower > 2;
    if (clickIsNoteValue && !genericClick && clickUnits <= measureUnits && measureUnits % clickUnits == 0 &&
        measureUnits / clickUnits <= 255) {
        beat = clickUnits;
    } else if (signature.mDenominatorPower >= 3 && signature.mNumerator > 3 && signature.mNumerator % 3 == 0) {
        beat = 3 * denominatorUnits;
    }
    meter.mBeat = beat;
    meter.mBeats = measureUnits / beat;
    meter.mMeasure = i64(measureUnits) * kThirds;
    return meter;
}

BG_ImportMeter BG_ReadMIDIMaps(const BG_MIDISequence& sequence, BG_MIDIImportReport& report)
{
    if (!sequence.mTempos.empty()) report.mMicrosecondsPerQuarter = sequence.mTempos.front().mMicrosecondsPerQuarter;
    report.mTimeCompression =
        std::max<u32>(1, static_cast<u32>(std::lround(report.mMicrosecondsPerQuarter / 16000.0)));
    const u32 tempoChanges = LaterChanges(sequence.mTempos, [](const auto& a, const auto& b) {
        return a.mMicrosecondsPerQuarter == b.mMicrosecondsPerQuarter;
    });
    ReportChanges(tempoChanges, "tempo", "the first tempo throughout", report);

    BG_MIDITimeSignature signature;
    if (!sequence.mTimeSignatures.empty()) signature = sequence.mTimeSignatures.front();
    BG_ImportMeter meter = BG_MeterOf(signature);
    if (meter.mMeasure < 2 * kThirds) {
        report.mNotices.push_back(BG_Format("time signature %u/%u is too short for a measure: 4/4 is used",
                                            signature.mNumerator, 1u << signature.mDenominatorPower));
        signature = BG_MIDITimeSignature();
        meter = BG_MeterOf(signature);
    }
    report.mTimeSignature = BG_Format("%u/%u (%u beats of %u units)", signature.mNumerator,
                                      1u << signature.mDenominatorPower, meter.mBeats, meter.mBeat);
    const u32 meterChanges = LaterChanges(sequence.mTimeSignatures, [](const auto& a, const auto& b) {
        return a.mNumerator == b.mNumerator && a.mDenominatorPower == b.mDenominatorPower;
    });
    ReportChanges(meterChanges, "time signature",
                  BG_Format("%u/%u throughout, so later bar lines are the score's own", signature.mNumerator,
                            1u << signature.mDenominatorPower),
                  report);
    const u32 keyChanges = LaterChanges(sequence.mKeySignatures, [](const auto& a, const auto& b) {
        return a.mSharps == b.mSharps;
    });
    ReportChanges(keyChanges, "key signature", "the first key", report);
    return meter;
}
