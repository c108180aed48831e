#include "midi/import/WrittenGrid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace {

// Places closer than this to a whole third are exact.
constexpr double kExact = 1e-6;
// The grids for places off every grid of the score, coarsest first.
constexpr i64 kFallbackSteps[] = {12, 16, 6, 8, 3};

bool IsWhole(double value) { return std::abs(value - std::round(value)) < kExact; }

i64 WindowOf(const BG_ImportMeter& meter, double position)
{
    return meter.Window(i64(std::floor(position + kExact))).first;
}

i64 Snapped(double offset, i64 step) { return i64(std::llround(offset / double(step))) * step; }

// The grid of one beat window from the places (offsets from its start)
// of the onsets and ends in it.
i64 ChooseStep(const std::vector<double>& offsets, i64 length)
{
    if (std::all_of(offsets.begin(), offsets.end(), IsWhole)) {
        i64 step = kBeatWindow;
        for (double offset : offsets) step = std::gcd(step, i64(std::llround(offset)));
        // Straight (whole units), or a triplet grid on whole inner units
        // (two thirds each).
        if (step % kThirds == 0 || step % 2 == 0) return step;
    }
    std::set<i64> exact;
    for (double offset : offsets) exact.insert(i64(std::llround(offset * 1e3)));
    for (i64 step : kFallbackSteps) {
        if (length % step != 0) continue;
        std::set<i64> snapped;
        for (double offset : offsets) snapped.insert(Snapped(offset, step));
        if (snapped.size() == exact.size()) return step;
    }
    return kFallbackSteps[std::size(kFallbackSteps) - 1];
}

}  // namespace

u32 BG_GridOfWrittenNotes(BG_NoteList& list)
{
    const BG_ImportMeter& meter = list.mMeter;
    u32 moved = 0;
    for (u32 hand : {kRightHand, kLeftHand}) {
        std::map<i64, std::vector<double>> places;
        for (const BG_ImportNote& note : list.mNotes) {
            if (note.mHand != hand || note.mDropped) continue;
            for (double position : {note.mStart, note.mEnd}) {
                const i64 window = WindowOf(meter, position);
                places[window].push_back(position - double(window));
            }
        }
        for (const auto& [window, offsets] : places)
            list.mSteps[hand][window] = ChooseStep(offsets, meter.Window(window).second);
        auto snap = [&](double position) {
            const auto [window, length] = meter.Window(WindowOf(meter, position));
            const i64 step = list.StepAt(window, hand);
            return window + std::clamp<i64>(Snapped(position - double(window), step), 0, length);
        };
        for (BG_ImportNote& note : list.mNotes) {
            if (note.mHand != hand || note.mDropped) continue;
            note.mQStart = snap(note.mStart);
            note.mQEnd = snap(note.mEnd);
            if (note.mQEnd <= note.mQStart) note.mQEnd = note.mQStart + list.StepAt(note.mQStart, hand);
            if (std::abs(double(note.mQStart) - note.mStart) > kExact ||
                std::abs(double(note.mQEnd) - note.mEnd) > kExact)
                ++moved;
        }
    }
    return moved;
}
