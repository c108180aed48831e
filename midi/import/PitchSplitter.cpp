#include "midi/import/PitchSplitter.h"

#include <algorithm>
#include <cmath>
#include <vector>

void BG_SplitByPitch(std::span<BG_ImportNote> stream, u32 split)
{
    std::vector<BG_ImportNote*> notes;
    for (BG_ImportNote& note : stream) notes.push_back(&note);
    std::stable_sort(notes.begin(), notes.end(), [](const BG_ImportNote* a, const BG_ImportNote* b) {
        return a->mStart != b->mStart ? a->mStart < b->mStart : a->mPitch < b->mPitch;
    });
    const double together = double(kBeatWindow) / 12;  // struck within a 48th of a quarter
    const double phraseGap = double(kBeatWindow);       // a beat of silence ends a phrase
    constexpr int kBand = 5;                            // a fourth around the split is "near"
    const double heldOver = double(kBeatWindow) / 8;    // more than legato's overlap
    struct Last {
        bool mValid = false;
        double mEnd = 0;
        double mPitch = 0;  // follows the hand's recent notes
        int mLow = 0, mHigh = 0;  // of its last notes
    } last[2];
    for (std::size_t i = 0; i < notes.size();) {
        std::size_t end = i + 1;
        while (end < notes.size() && notes[end]->mStart - notes[i]->mStart <= together) ++end;
        std::vector<BG_ImportNote*> cluster(notes.begin() + long(i), notes.begin() + long(end));
        std::sort(cluster.begin(), cluster.end(),
                  [](const BG_ImportNote* a, const BG_ImportNote* b) { return a->mPitch < b->mPitch; });
        const double start = cluster.front()->mStart;
        auto place = [&](std::size_t from, std::size_t to, u32 hand) {
            double sum = 0, clusterEnd = 0;
            for (std::size_t k = from; k < to; ++k) {
                cluster[k]->mHand = hand;
                sum += cluster[k]->mPitch;
                clusterEnd = std::max(clusterEnd, cluster[k]->mEnd);
            }
            // The hand's pitch follows its recent notes, not only its last.
            const double mean = sum / double(to - from);
            const Last& before = last[hand];
            last[hand] = {true, std::max(clusterEnd, before.mValid ? before.mEnd : 0.0),
                          before.mValid ? (before.mPitch + mean) / 2 : mean, cluster[from]->mPitch,
                          cluster[to - 1]->mPitch};
        };
        const int low = cluster.front()->mPitch;
        const int high = cluster.back()->mPitch;
        if (high - low > 12) {
            // Too wide for one hand: divided at the widest gap.
            std::size_t cut = 1;
            int widest = -1;
            for (std::size_t k = 1; k < cluster.size(); ++k) {
                int gap = cluster[k]->mPitch - cluster[k - 1]->mPitch;
                if (gap > widest) {
                    widest = gap;
                    cut = k;
                }
            }
            place(0, cut, kLeftHand);
            place(cut, cluster.size(), kRightHand);
        } else if (low >= int(split) + kBand) {
            place(0, cluster.size(), kRightHand);
        } else if (high < int(split) - kBand) {
            place(0, cluster.size(), kLeftHand);
        } else {
            double mean = 0;
            for (const BG_ImportNote* note : cluster) mean += note->mPitch;
            mean /= double(cluster.size());
            bool inPhrase[2], holding[2];
            for (u32 h : {kRightHand, kLeftHand}) {
                inPhrase[h] = last[h].mValid && start - last[h].mEnd <= phraseGap;
                holding[h] = last[h].mValid && last[h].mEnd > start + heldOver;
            }
            u32 hand;
            // Notes struck under a melody note that is still held are the
            // other hand's, and over a held bass likewise.
            if (holding[kRightHand] && high < last[kRightHand].mLow &&
                !(holding[kLeftHand] && low > last[kLeftHand].mHigh))
                hand = kLeftHand;
            else if (holding[kLeftHand] && low > last[kLeftHand].mHigh && !holding[kRightHand])
                hand = kRightHand;
            else if (inPhrase[kRightHand] && inPhrase[kLeftHand])
                hand = std::abs(mean - last[kRightHand].mPitch) <= std::abs(mean - last[kLeftHand].mPitch)
                           ? kRightHand
                           : kLeftHand;
            else if (inPhrase[kRightHand] || inPhrase[kLeftHand])
                hand = inPhrase[kRightHand] ? kRightHand : kLeftHand;
            else
                hand = mean >= double(split) ? kRightHand : kLeftHand;
            place(0, cluster.size(), hand);
        }
        i = end;
    }
}
