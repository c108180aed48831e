#include "midi/import/LineSplitter.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

constexpr double kTogether = double(kBeatWindow) / 12;  // struck within a 48th of a quarter
constexpr double kPhraseGap = double(kBeatWindow);      // a beat of silence ends a phrase
constexpr double kHeldOver = double(kBeatWindow) / 8;   // more than legato's overlap
constexpr int kAlone = 5;                               // a fourth below the split
// The right hand plays the tune: a note alone between the hands' lines is
// its note unless it lies more than a minor third nearer the left's.
constexpr int kTuneFavour = 3;
// What a pitch of an onset is given when no hand plays it.
constexpr int kOutOfReach = -1;
constexpr int kTooMany = -2;

// What a hand played last: the pitch its line follows and when it let go.
struct LastPlayed {
    bool mValid = false;
    int mPitch = 0;
    double mEnd = 0;
};

class Splitter {
public:
    Splitter(std::span<BG_ImportNote> notes, u32 split) : mNotes(notes), mSplit(int(split)) {}

    BG_LineSplit Run()
    {
        const std::span<const BG_ImportNote> readOnly(mNotes.data(), mNotes.size());
        for (const std::vector<std::size_t>& onset : BG_LineSplitter::Onsets(readOnly)) Place(onset);
        for (u32 hand : {kRightHand, kLeftHand}) LetGoAtNextOnset(hand);
        return mResult;
    }

private:
    // The pitches struck at an onset, each once, low to high.
    std::vector<int> PitchesOf(const std::vector<std::size_t>& onset) const
    {
        std::vector<int> pitches;
        for (std::size_t i : onset)
            if (pitches.empty() || pitches.back() != mNotes[i].mPitch) pitches.push_back(mNotes[i].mPitch);
        return pitches;
    }

    void Place(const std::vector<std::size_t>& onset)
    {
        const std::vector<int> pitches = PitchesOf(onset);
        const double start = mNotes[onset.front()].mStart;
        // The hand of each pitch, or why it is left out.
        std::vector<int> hands(pitches.size(), kOutOfReach);
        if (pitches.size() == 1) {
            hands[0] = int(HandOfLoneNote(pitches[0], start));
        } else if (UnderHeldBass(pitches.front(), start)) {
            // The bass goes on below: the notes struck over it are the
            // right hand's, as far as it reaches.
            for (std::size_t k = 0; k < pitches.size(); ++k)
                if (pitches.back() - pitches[k] <= BG_LineSplitter::kReach) hands[k] = int(kRightHand);
            ThinHand(pitches, hands, kRightHand);
        } else {
            const int top = pitches.back();
            const int bottom = pitches.front();
            hands.front() = int(kLeftHand);
            hands.back() = int(kRightHand);
            for (std::size_t k = 1; k + 1 < pitches.size(); ++k) {
                const int fromTop = top - pitches[k];
                const int fromBottom = pitches[k] - bottom;
                const u32 nearer = fromTop <= fromBottom ? kRightHand : kLeftHand;
                if (std::min(fromTop, fromBottom) <= BG_LineSplitter::kReach) hands[k] = int(nearer);
            }
            ThinHand(pitches, hands, kRightHand);
            ThinHand(pitches, hands, kLeftHand);
        }
        double ends[2] = {0, 0};
        int lines[2] = {-1, -1};
        for (std::size_t i : onset) {
            BG_ImportNote& note = mNotes[i];
            const std::size_t k = std::size_t(std::find(pitches.begin(), pitches.end(), note.mPitch) - pitches.begin());
            if (hands[k] < 0) {
                note.mDropped = true;
                ++(hands[k] == kTooMany ? mResult.mTooMany : mResult.mOutOfReach);
                continue;
            }
            note.mHand = u32(hands[k]);
            ends[note.mHand] = std::max(ends[note.mHand], note.mEnd);
            // The right hand's line is its highest note, the left's its lowest.
            int& line = lines[note.mHand];
            if (line < 0 || (note.mHand == kRightHand ? note.mPitch > line : note.mPitch < line)) line = note.mPitch;
        }
        for (u32 hand : {kRightHand, kLeftHand})
            if (lines[hand] >= 0) mLast[hand] = {true, lines[hand], ends[hand]};
        mSounding.insert(mSounding.end(), onset.begin(), onset.end());
    }

    // A hand's notes beyond four: its outer notes stay, then those nearest
    // its line (the top for the right hand, the bottom for the left).
    void ThinHand(const std::vector<int>& pitches, std::vector<int>& hands, u32 hand)
    {
        std::vector<std::size_t> mine;
        for (std::size_t k = 0; k < pitches.size(); ++k)
            if (hands[k] == int(hand)) mine.push_back(k);
        if (mine.size() <= BG_LineSplitter::kMostNotes) return;
        if (hand == kRightHand) std::reverse(mine.begin(), mine.end());  // from its line inwards
        // Keep the line, the other outer note, and the next ones from the line.
        for (std::size_t m = BG_LineSplitter::kMostNotes - 1; m + 1 < mine.size(); ++m) hands[mine[m]] = kTooMany;
    }

    // The notes struck earlier that still sound at start.
    void ForgetEnded(double start)
    {
        std::erase_if(mSounding, [&](std::size_t i) { return mNotes[i].mEnd <= start + kHeldOver; });
    }

    // A left-hand note held from before lies more than an octave below.
    bool UnderHeldBass(int bottom, double start)
    {
        ForgetEnded(start);
        return std::any_of(mSounding.begin(), mSounding.end(), [&](std::size_t i) {
            const BG_ImportNote& held = mNotes[i];
            return !held.mDropped && held.mHand == kLeftHand && bottom - held.mPitch > 12;
        });
    }

    u32 HandOfLoneNote(int pitch, double start)
    {
        bool below = false, above = false;
        ForgetEnded(start);
        for (std::size_t i : mSounding) {
            const BG_ImportNote& held = mNotes[i];
            if (held.mDropped) continue;
            below = below || held.mPitch < pitch;
            above = above || held.mPitch > pitch;
        }
        if (below && !above) return kRightHand;
        if (above && !below) return kLeftHand;
        bool recent[2];
        for (u32 hand : {kRightHand, kLeftHand})
            recent[hand] = mLast[hand].mValid && start - mLast[hand].mEnd <= kPhraseGap;
        const int fromRight = std::abs(pitch - mLast[kRightHand].mPitch);
        const int fromLeft = std::abs(pitch - mLast[kLeftHand].mPitch);
        if (recent[kRightHand] && recent[kLeftHand])
            return fromRight <= fromLeft + kTuneFavour ? kRightHand : kLeftHand;
        if (recent[kRightHand] && fromRight <= 12) return kRightHand;
        if (recent[kLeftHand] && fromLeft <= 12) return kLeftHand;
        return pitch >= mSplit - kAlone ? kRightHand : kLeftHand;
    }

    // A hand's notes end where the hand strikes its next notes.
    void LetGoAtNextOnset(u32 hand)
    {
        std::vector<double> onsets;
        for (const BG_ImportNote& note : mNotes)
            if (!note.mDropped && note.mHand == hand) onsets.push_back(note.mStart);
        std::sort(onsets.begin(), onsets.end());
        for (BG_ImportNote& note : mNotes) {
            if (note.mDropped || note.mHand != hand) continue;
            const auto next = std::upper_bound(onsets.begin(), onsets.end(), note.mStart + kTogether);
            if (next != onsets.end() && *next < note.mEnd) note.mEnd = *next;
        }
    }

    std::span<BG_ImportNote> mNotes;
    const int mSplit;
    LastPlayed mLast[2];
    std::vector<std::size_t> mSounding;  // notes struck earlier, while they may sound
    BG_LineSplit mResult;
};

}  // namespace

std::vector<std::vector<std::size_t>> BG_LineSplitter::Onsets(std::span<const BG_ImportNote> notes)
{
    std::vector<std::size_t> order(notes.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return notes[a].mStart != notes[b].mStart ? notes[a].mStart < notes[b].mStart
                                                  : notes[a].mPitch < notes[b].mPitch;
    });
    std::vector<std::vector<std::size_t>> onsets;
    for (std::size_t i : order) {
        if (onsets.empty() || notes[i].mStart - notes[onsets.back().front()].mStart > kTogether)
            onsets.emplace_back();
        onsets.back().push_back(i);
    }
    for (std::vector<std::size_t>& onset : onsets)
        std::stable_sort(onset.begin(), onset.end(),
                         [&](std::size_t a, std::size_t b) { return notes[a].mPitch < notes[b].mPitch; });
    return onsets;
}

BG_LineSplit BG_LineSplitter::Split(std::span<BG_ImportNote> notes, u32 split)
{
    return Splitter(notes, split).Run();
}

BG_LineSplitter::Shares BG_LineSplitter::LineShares(std::span<const BG_ImportNote> notes,
                                                    const std::vector<bool>& counted)
{
    const std::vector<std::vector<std::size_t>> onsets = Onsets(notes);
    if (onsets.empty()) return {};
    auto strikes = [&](const std::vector<std::size_t>& onset, u8 pitch) {
        return std::any_of(onset.begin(), onset.end(),
                           [&](std::size_t i) { return counted[i] && notes[i].mPitch == pitch; });
    };
    double tune = 0, bass = 0;
    for (const std::vector<std::size_t>& onset : onsets) {
        tune += strikes(onset, notes[onset.back()].mPitch) ? 1 : 0;
        bass += strikes(onset, notes[onset.front()].mPitch) ? 1 : 0;
    }
    return {tune / double(onsets.size()), bass / double(onsets.size())};
}
