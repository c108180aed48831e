#include "midi/import/KeyEstimator.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "base/Format.h"

BG_ImportKey BG_EstimateKey(const std::vector<BG_ImportNote>& notes)
{
    static constexpr double kMajor[12] = {6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
    static constexpr double kMinor[12] = {6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17};
    // The signature of each major key by its tonic's pitch class.
    static constexpr int kMajorSignature[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    std::array<double, 12> weight{};
    for (const BG_ImportNote& note : notes)
        if (!note.mDropped) weight[note.mPitch % 12] += double(note.mQEnd - note.mQStart);
    auto correlation = [&](const double* profile, int tonic) {
        double meanWeight = 0, meanProfile = 0;
        for (int i = 0; i < 12; ++i) {
            meanWeight += weight[i] / 12;
            meanProfile += profile[i] / 12;
        }
        double product = 0, weightSquares = 0, profileSquares = 0;
        for (int i = 0; i < 12; ++i) {
            double w = weight[(tonic + i) % 12] - meanWeight;
            double p = profile[i] - meanProfile;
            product += w * p;
            weightSquares += w * w;
            profileSquares += p * p;
        }
        return weightSquares > 0 ? product / std::sqrt(weightSquares * profileSquares) : 0;
    };
    double best = -2;
    int bestTonic = 0;
    bool bestMinor = false;
    for (int tonic = 0; tonic < 12; ++tonic) {
        for (bool minor : {false, true}) {
            double r = correlation(minor ? kMinor : kMajor, tonic);
            if (r > best + 1e-9) {
                best = r;
                bestTonic = tonic;
                bestMinor = minor;
            }
        }
    }
    BG_ImportKey key;
    key.mSharps = kMajorSignature[bestMinor ? (bestTonic + 3) % 12 : bestTonic];
    key.mName = std::string(BG_PitchClassName(u32(bestTonic))) + (bestMinor ? " minor" : " major");
    return key;
}

std::string BG_KeyName(int sharps, bool minor)
{
    static const char* const kMajorNames[15] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                                "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
    static const char* const kMinorNames[15] = {"Ab", "Eb", "Bb", "F", "C",  "G",  "D", "A",
                                                "E",  "B",  "F#", "C#", "G#", "D#", "A#"};
    return std::string((minor ? kMinorNames : kMajorNames)[sharps + 7]) + (minor ? " minor" : " major");
}

std::string BG_KeySignatureText(int sharps)
{
    if (sharps == 0) return "no sharps or flats";
    const int count = std::abs(sharps);
    return BG_Format("%d %s", count, sharps > 0 ? (count == 1 ? "sharp" : "sharps") : (count == 1 ? "flat" : "flats"));
}
