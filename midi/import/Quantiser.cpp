#include "midi/import/Quantiser.h"

#include <algorithm>
#include <cmath>

namespace {

// Grids a beat may be quantised to, coarsest first (straight before
// triplet at about the same size), in thirds.
struct Grid {
    i64 mStep;
    const char* mName;
};
constexpr Grid kGrids[] = {{12, "sixteenths"}, {16, "eighth triplets"}, {6, "thirty-seconds"},
                           {8, "sixteenth triplets"}, {3, "sixty-fourths"}};
constexpr i64 kFinestStep = 3;
// An end this close to a grid point (a sixth of a unit) is a written length;
// a key let go further from one was released early or late.
constexpr double kWrittenEnd = 0.5;

const char* NameOf(i64 step)
{
    for (const Grid& grid : kGrids)
        if (grid.mStep == step) return grid.mName;
    return "";
}

}  // namespace

void BG_Quantiser::Quantise(BG_NoteList& list, std::map<std::string, u32>& gridBeats)
{
    BG_Quantiser quantiser(list, gridBeats);
    // Both hands' onsets first: whether the file was played counts them all.
    for (u32 hand : {kRightHand, kLeftHand}) quantiser.QuantiseOnsets(hand);
    for (u32 hand : {kRightHand, kLeftHand}) quantiser.QuantiseEnds(hand);
}

BG_Quantiser::BG_Quantiser(BG_NoteList& list, std::map<std::string, u32>& gridBeats)
    : mList(list), mGridBeats(gridBeats)
{
}

// Chooses a grid for every beat of one hand from its onsets and moves the
// onsets onto it.
void BG_Quantiser::QuantiseOnsets(u32 hand)
{
    std::unordered_map<i64, std::vector<double>> onsets;
    for (const BG_ImportNote& note : mList.mNotes)
        if (note.mHand == hand) onsets[OnsetWindow(note.mStart)].push_back(note.mStart);
    std::unordered_map<i64, i64>& steps = mList.mSteps[hand];
    for (const auto& [start, positions] : onsets) steps[start] = ChooseStep(start, positions, true);
    std::unordered_map<i64, bool> onTripletPosition;
    for (BG_ImportNote& note : mList.mNotes) {
        if (note.mHand != hand) continue;
        const i64 window = OnsetWindow(note.mStart);
        note.mQStart = Snap(note.mStart, hand, window);
        ++mOnsets;
        if (std::abs(note.mStart - double(note.mQStart)) > kWrittenEnd) ++mOnsetsOffGrid;
        if ((note.mQStart - window) % kThirds != 0) onTripletPosition[window] = true;
    }
    // A beat whose onsets fit a triplet grid best but all landed where a
    // straight grid has points too (a late note snapped onto the next beat)
    // holds no triplet: it is written on sixteenths, with no bracket.
    for (auto& [start, step] : steps) {
        if (!BG_IsTripletStep(step) || onTripletPosition.count(start)) continue;
        if (--mGridBeats[NameOf(step)] == 0) mGridBeats.erase(NameOf(step));
        ++mGridBeats[NameOf(kSixteenthStep)];
        step = kSixteenthStep;
    }
}

// A file whose onsets lie off the grid was played, not written: its ends
// are releases of keys, not lengths.
bool BG_Quantiser::Performed() const { return mOnsetsOffGrid * 10 > mOnsets; }

// Moves the ends onto the grid of the beat they fall in; a beat where notes
// only end takes a straight grid that its ends lie on exactly (written
// lengths), else sixteenths.
void BG_Quantiser::QuantiseEnds(u32 hand)
{
    const BG_ImportMeter& meter = mList.mMeter;
    std::unordered_map<i64, std::vector<double>> ends;
    std::unordered_map<i64, i64>& steps = mList.mSteps[hand];
    for (const BG_ImportNote& note : mList.mNotes) {
        if (note.mHand != hand) continue;
        i64 window = meter.Window(i64(note.mEnd)).first;
        if (!steps.count(window)) ends[window].push_back(note.mEnd);
    }
    for (const auto& [start, positions] : ends)
        steps[start] = Performed() ? kGrids[0].mStep : ChooseStep(start, positions, false);
    for (BG_ImportNote& note : mList.mNotes) {
        if (note.mHand != hand) continue;
        note.mQEnd = Snap(note.mEnd, hand, meter.Window(i64(note.mEnd)).first);
        note.mEndOnGrid = !Performed() && std::abs(note.mEnd - double(note.mQEnd)) <= kWrittenEnd;
        if (note.mQEnd <= note.mQStart) note.mQEnd = note.mQStart + mList.StepAt(note.mQStart, hand);
    }
}

// An onset a little before a beat belongs to that beat, where it lands.
i64 BG_Quantiser::OnsetWindow(double position) const
{
    return mList.mMeter.Window(i64(position + double(kGrids[0].mStep) / 4)).first;
}

i64 BG_Quantiser::ChooseStep(i64 windowStart, const std::vector<double>& positions, bool count)
{
    const i64 length = mList.mMeter.Window(windowStart).second;
    // Where only notes end (count is false), the ends choose a straight
    // grid only when they lie on it closely (written lengths); played
    // releases fall back to sixteenths.
    for (const Grid& grid : kGrids) {
        if (length % grid.mStep != 0) continue;
        if (!count && (BG_IsTripletStep(grid.mStep) || grid.mStep == kFinestStep)) continue;
        const double tolerance = count ? double(grid.mStep) / 4 : kWrittenEnd;
        bool fits = true;
        for (double position : positions) {
            double offset = position - double(windowStart);
            double error = std::abs(offset - std::round(offset / double(grid.mStep)) * double(grid.mStep));
            if (error > tolerance + 1e-9) {
                fits = false;
                break;
            }
        }
        if (!count && fits) return grid.mStep;
        if (count && (fits || grid.mStep == kFinestStep)) {
            ++mGridBeats[grid.mName];
            return grid.mStep;
        }
    }
    return count ? kFinestStep : kSixteenthStep;
}

i64 BG_Quantiser::Snap(double position, u32 hand, i64 window) const
{
    const auto [start, length] = mList.mMeter.Window(window);
    const i64 step = mList.StepAt(start, hand);
    const i64 snapped = start + i64(std::llround((position - double(start)) / double(step))) * step;
    if (snapped < start) return start;
    return std::min(snapped, start + length);
}
