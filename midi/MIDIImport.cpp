#include "midi/MIDIImport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

#include "base/Error.h"
#include "midi/MIDIFileReader.h"
#include "score/PauseObject.h"
#include "score/StaffObjectArray.h"
#include "base/Format.h"

namespace {

// Positions and lengths inside the import are counted in thirds of the
// score's duration unit, so that straight and triplet grids are both whole
// numbers: a quarter note (16 units) is 48.
constexpr i64 kThirds = 3;
constexpr i64 kBeatWindow = 16 * kThirds;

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
bool IsTriplet(i64 step) { return step % kThirds != 0; }

// The note values a chord may have, longest first.
constexpr u32 kNoteValues[] = {96, 64, 48, 32, 24, 16, 12, 8, 6, 4, 3, 2, 1};

constexpr u32 kLeft = 1;
constexpr u32 kRight = 0;

const char* const kPitchNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};

std::string PitchName(u32 pitch) { return BG_Format("%s%d", kPitchNames[pitch % 12], int(pitch / 12) - 1); }

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool HasWord(const std::string& lowerText, const std::string& word)
{
    for (std::size_t at = lowerText.find(word); at != std::string::npos; at = lowerText.find(word, at + 1)) {
        bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(lowerText[at - 1]));
        std::size_t after = at + word.size();
        bool endsWord = after >= lowerText.size() || !std::isalnum(static_cast<unsigned char>(lowerText[after]));
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Which hand a track's name says it is: 0 right, 1 left, -1 neither. The
// first rule set is right/left (RH, LH as words); the second, tried only
// when no track names a hand that way, treble/upper and bass/lower.
int HandOfName(const std::string& name, int rules)
{
    const std::string text = Lower(name);
    bool right, left;
    if (rules == 0) {
        right = text.find("right") != std::string::npos || HasWord(text, "rh");
        left = text.find("left") != std::string::npos || HasWord(text, "lh");
    } else {
        right = text.find("treble") != std::string::npos || text.find("upper") != std::string::npos;
        left = text.find("bass") != std::string::npos || text.find("lower") != std::string::npos;
    }
    if (right == left) return -1;
    return right ? int(kRight) : int(kLeft);
}

// The notes of one channel of one track.
struct Part {
    u32 mTrack;  // index from 0
    u8 mChannel;
    std::string mName;
    std::vector<const BG_MIDINote*> mNotes;
    std::size_t mReportIndex;

    double MeanPitch() const
    {
        double sum = 0;
        for (const BG_MIDINote* note : mNotes) sum += note->mPitch;
        return mNotes.empty() ? 0 : sum / double(mNotes.size());
    }
};

// A note on its way into the score.
struct Note {
    double mStart = 0;  // thirds, as played
    double mEnd = 0;
    i64 mQStart = 0;  // thirds, quantised
    i64 mQEnd = 0;
    u8 mPitch = 0;
    u32 mHand = kRight;
    bool mDropped = false;
    // The end lies close to a grid point: a written length, not a key let
    // go a little early.
    bool mEndOnGrid = true;
};

// Key estimation with the Krumhansl-Kessler key profiles, weighted by the
// notes' lengths. Answers the signature (negative: flats).
int EstimateKey(const std::vector<Note>& notes, std::string& keyName)
{
    static constexpr double kMajor[12] = {6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
    static constexpr double kMinor[12] = {6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17};
    // The signature of each major key by its tonic's pitch class.
    static constexpr int kMajorSignature[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    std::array<double, 12> weight{};
    for (const Note& note : notes)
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
    int signature = kMajorSignature[bestMinor ? (bestTonic + 3) % 12 : bestTonic];
    keyName = std::string(kPitchNames[bestTonic]) + (bestMinor ? " minor" : " major");
    return signature;
}

// "G major" for a signature of one sharp.
std::string KeyName(int sharps, bool minor)
{
    static const char* const kMajorNames[15] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                                "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
    static const char* const kMinorNames[15] = {"Ab", "Eb", "Bb", "F", "C",  "G",  "D", "A",
                                                "E",  "B",  "F#", "C#", "G#", "D#", "A#"};
    return std::string((minor ? kMinorNames : kMajorNames)[sharps + 7]) + (minor ? " minor" : " major");
}

std::string SignatureText(int sharps)
{
    if (sharps == 0) return "no sharps or flats";
    const int count = std::abs(sharps);
    return BG_Format("%d %s", count, sharps > 0 ? (count == 1 ? "sharp" : "sharps") : (count == 1 ? "flat" : "flats"));
}

// Spelling of black keys: by the key; without accidentals in the key, the
// usual C#, Eb, F#, G#, Bb.
u32 FlatFor(u32 pitch, int sharps)
{
    if (!BG_Note::IsBlackKey(pitch)) return 0;
    if (sharps != 0) return sharps < 0 ? 1 : 0;
    const u32 pc = pitch % 12;
    return pc == 3 || pc == 10 ? 1 : 0;
}

// The measure of the score and the beat windows that lie in it.
struct Meter {
    u32 mBeats = 4;
    u32 mBeat = 16;
    i64 mMeasure = 64 * kThirds;  // thirds

    i64 MeasureStart(i64 position) const { return position / mMeasure * mMeasure; }
    // The beat window that holds a position: its start and length.
    std::pair<i64, i64> Window(i64 position) const
    {
        const i64 measure = MeasureStart(position);
        const i64 start = measure + (position - measure) / kBeatWindow * kBeatWindow;
        return {start, std::min(kBeatWindow, measure + mMeasure - start)};
    }
};

// A whole measure from a time signature: compound meters (6/8, 9/8, 12/8...)
// count dotted beats; the metronome clicks say which beat when they fit.
Meter MeterOf(const BG_MIDITimeSignature& signature)
{
    Meter meter;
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

// The tempo, meter and key maps: the first of each is what the score keeps.
template <typename Event, typename Same>
u32 LaterChanges(const std::vector<Event>& events, Same same)
{
    u32 changes = 0;
    for (std::size_t i = 1; i < events.size(); ++i)
        if (!same(events[i - 1], events[i])) ++changes;
    return changes;
}

class Importer {
public:
    Importer(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options, BG_StaffObjectArray& score)
        : mSequence(sequence), mOptions(options), mScore(score)
    {
    }

    BG_MIDIImportReport Run()
    {
        mReport.mFormat = mSequence.mFormat;
        mReport.mDivision = mSequence.mDivision;
        mReport.mTrackCount = static_cast<u32>(mSequence.mTracks.size());
        ReadMeta();
        for (const BG_MIDITrack& track : mSequence.mTracks) {
            mReport.mStrayNoteOffs += track.mStrayNoteOffs;
            mReport.mUnendedNotes += track.mUnendedNotes;
        }
        CollectParts();
        AssignHands();
        if (mNotes.empty()) throw BG_Error(NoNotesText());
        for (u32 hand : {kRight, kLeft}) QuantiseOnsets(hand);
        for (u32 hand : {kRight, kLeft}) QuantiseEnds(hand);
        LimitMeasures();
        if (std::none_of(mNotes.begin(), mNotes.end(), [](const Note& note) { return !note.mDropped; }))
            throw BG_Error(NoNotesText());
        for (u32 hand : {kRight, kLeft}) TrimOverlaps(hand);
        ChooseKey();
        BuildScore();
        return std::move(mReport);
    }

private:
    void Drop(const std::string& reason, u32 count = 1)
    {
        if (count) mReport.mNotesDropped[reason] += count;
    }

    std::string NoNotesText() const
    {
        std::string text = "The MIDI file has no notes to import";
        for (const auto& [reason, count] : mReport.mNotesDropped)
            text += BG_Format("\n %u left out: %s", count, reason.c_str());
        return text;
    }

    void ReadMeta()
    {
        if (!mSequence.mTempos.empty()) mReport.mMicrosecondsPerQuarter = mSequence.mTempos.front().mMicrosecondsPerQuarter;
        mReport.mTimeCompression =
            std::max<u32>(1, static_cast<u32>(std::lround(mReport.mMicrosecondsPerQuarter / 16000.0)));
        const u32 tempoChanges = LaterChanges(mSequence.mTempos, [](const auto& a, const auto& b) {
            return a.mMicrosecondsPerQuarter == b.mMicrosecondsPerQuarter;
        });
        if (tempoChanges)
            mReport.mNotices.push_back(BG_Format(
                "%u later tempo change%s: the score keeps the first tempo throughout", tempoChanges,
                tempoChanges == 1 ? "" : "s"));

        BG_MIDITimeSignature signature;
        if (!mSequence.mTimeSignatures.empty()) signature = mSequence.mTimeSignatures.front();
        mMeter = MeterOf(signature);
        if (mMeter.mMeasure < 2 * kThirds) {
            mReport.mNotices.push_back(BG_Format("time signature %u/%u is too short for a measure: 4/4 is used",
                                                 signature.mNumerator, 1u << signature.mDenominatorPower));
            signature = BG_MIDITimeSignature();
            mMeter = MeterOf(signature);
        }
        mReport.mTimeSignature = BG_Format("%u/%u (%u beats of %u units)", signature.mNumerator,
                                           1u << signature.mDenominatorPower, mMeter.mBeats, mMeter.mBeat);
        const u32 meterChanges = LaterChanges(mSequence.mTimeSignatures, [](const auto& a, const auto& b) {
            return a.mNumerator == b.mNumerator && a.mDenominatorPower == b.mDenominatorPower;
        });
        if (meterChanges)
            mReport.mNotices.push_back(BG_Format(
                "%u later time signature change%s: the score keeps %u/%u throughout, so later bar lines are the "
                "score's own",
                meterChanges, meterChanges == 1 ? "" : "s", signature.mNumerator, 1u << signature.mDenominatorPower));
        const u32 keyChanges = LaterChanges(mSequence.mKeySignatures, [](const auto& a, const auto& b) {
            return a.mSharps == b.mSharps;
        });
        if (keyChanges)
            mReport.mNotices.push_back(BG_Format("%u later key signature change%s: the score keeps the first key",
                                                 keyChanges, keyChanges == 1 ? "" : "s"));
    }

    void CollectParts()
    {
        const u32 trackCount = static_cast<u32>(mSequence.mTracks.size());
        for (u32 number : mOptions.mTracks)
            if (number == 0 || number > trackCount)
                throw BG_Error(BG_Format("--tracks: the file has %u track%s, there is no track %u", trackCount,
                                         trackCount == 1 ? "" : "s", number));
        for (u32 t = 0; t < trackCount; ++t) {
            const BG_MIDITrack& track = mSequence.mTracks[t];
            std::array<std::vector<const BG_MIDINote*>, 16> byChannel;
            for (const BG_MIDINote& note : track.mNotes) byChannel[note.mChannel].push_back(&note);
            const bool picked = mOptions.mTracks.empty() ||
                                std::find(mOptions.mTracks.begin(), mOptions.mTracks.end(), t + 1) != mOptions.mTracks.end();
            for (u8 c = 0; c < 16; ++c) {
                if (byChannel[c].empty()) continue;
                BG_MIDIImportReport::Part line;
                line.mTrack = t + 1;
                line.mChannel = c + 1u;
                line.mName = track.mChannelNames[c].empty() ? track.mName : track.mChannelNames[c];
                line.mNotes = static_cast<u32>(byChannel[c].size());
                mReport.mParts.push_back(line);
                if (c == 9) {
                    mReport.mParts.back().mUse = "left out: percussion";
                    Drop("percussion (channel 10)", line.mNotes);
                } else if (!picked) {
                    mReport.mParts.back().mUse = "left out: not in --tracks";
                    Drop("tracks not picked with --tracks", line.mNotes);
                } else {
                    mParts.push_back({t, c, line.mName, std::move(byChannel[c]), mReport.mParts.size() - 1});
                }
            }
        }
    }

    void TakePart(const Part& part, u32 hand, const char* use)
    {
        for (const BG_MIDINote* note : part.mNotes) {
            Note imported;
            imported.mStart = ToThirds(note->mStart);
            imported.mEnd = ToThirds(note->mEnd);
            imported.mPitch = note->mPitch;
            imported.mHand = hand;
            mNotes.push_back(imported);
        }
        mReport.mParts[part.mReportIndex].mUse = use;
    }

    void LeaveOut(const Part& part, const char* why)
    {
        mReport.mParts[part.mReportIndex].mUse = std::string("left out: ") + why;
        Drop(why, static_cast<u32>(part.mNotes.size()));
    }

    double ToThirds(u64 tick) const { return double(tick) * double(16 * kThirds) / double(mSequence.mDivision); }

    // Parts grouped by track or by channel, for hands given by two groups.
    std::vector<std::vector<const Part*>> GroupsBy(bool byTrack) const
    {
        std::vector<std::vector<const Part*>> groups;
        std::vector<u32> keys;
        for (const Part& part : mParts) {
            u32 key = byTrack ? part.mTrack : part.mChannel;
            auto at = std::find(keys.begin(), keys.end(), key);
            if (at == keys.end()) {
                keys.push_back(key);
                groups.emplace_back();
                at = keys.end() - 1;
            }
            groups[static_cast<std::size_t>(at - keys.begin())].push_back(&part);
        }
        return groups;
    }

    static double MeanPitch(const std::vector<const Part*>& group)
    {
        double sum = 0, count = 0;
        for (const Part* part : group) {
            sum += part->MeanPitch() * double(part->mNotes.size());
            count += double(part->mNotes.size());
        }
        return count > 0 ? sum / count : 0;
    }

    // Two groups: the higher-sounding one is the right hand.
    void TakeTwoGroups(const std::vector<std::vector<const Part*>>& groups)
    {
        const bool firstIsRight = MeanPitch(groups[0]) >= MeanPitch(groups[1]);
        for (std::size_t g = 0; g < 2; ++g) {
            const bool right = (g == 0) == firstIsRight;
            for (const Part* part : groups[g]) TakePart(*part, right ? kRight : kLeft, right ? "right hand" : "left hand");
        }
    }

    void AssignHands()
    {
        using Hands = BG_MIDIImportOptions::Hands;
        if (mParts.empty()) return;
        switch (mOptions.mHands) {
        case Hands::Split:
            SplitByPitch(mOptions.mSplitPitch);
            return;
        case Hands::Tracks:
        case Hands::Channels: {
            const bool byTrack = mOptions.mHands == Hands::Tracks;
            auto groups = GroupsBy(byTrack);
            if (groups.size() != 2)
                throw BG_Error(BG_Format("--hands %s needs two %s with notes, the file has %zu",
                                         byTrack ? "tracks" : "channels", byTrack ? "tracks" : "channels",
                                         groups.size()));
            TakeTwoGroups(groups);
            return;
        }
        case Hands::Auto:
            break;
        }
        // Names decide where they say which part is a hand; the others are
        // accompaniment, unless the tracks were picked by hand.
        for (int rules = 0; rules < 2; ++rules) {
            bool named = false;
            for (const Part& part : mParts) named = named || HandOfName(part.mName, rules) >= 0;
            if (!named) continue;
            for (const Part& part : mParts) {
                int hand = HandOfName(part.mName, rules);
                if (hand >= 0)
                    TakePart(part, u32(hand), hand == int(kLeft) ? "left hand (by its name)" : "right hand (by its name)");
                else if (mOptions.mTracks.empty())
                    LeaveOut(part, "accompaniment (the track names say which are the hands)");
                else
                    TakePart(part, kRight, "right hand");  // placed below by pitch
            }
            if (!mOptions.mTracks.empty()) ReassignUnnamedByPitch(rules);
            return;
        }
        auto tracks = GroupsBy(true);
        if (tracks.size() == 2) return TakeTwoGroups(tracks);
        auto channels = GroupsBy(false);
        if (tracks.size() == 1 && channels.size() == 2) return TakeTwoGroups(channels);
        SplitByPitch(mOptions.mSplitPitch);
    }

    // Picked tracks without a hand in their name go to the hand nearer
    // their pitch.
    void ReassignUnnamedByPitch(int rules)
    {
        std::size_t at = 0;
        for (const Part& part : mParts) {
            const bool named = HandOfName(part.mName, rules) >= 0;
            const u32 hand = part.MeanPitch() >= mOptions.mSplitPitch ? kRight : kLeft;
            for (std::size_t i = 0; i < part.mNotes.size(); ++i, ++at)
                if (!named) mNotes[at].mHand = hand;
            if (!named) mReport.mParts[part.mReportIndex].mUse = hand == kLeft ? "left hand" : "right hand";
        }
    }

    // One stream of notes divided between the hands by pitch. Notes struck
    // together stay in one hand while they lie within an octave; notes near
    // the split stay in the hand that plays the phrase they belong to.
    void SplitByPitch(u32 split)
    {
        const std::size_t first = mNotes.size();
        for (const Part& part : mParts) {
            TakePart(part, kRight, "");
            mReport.mParts[part.mReportIndex].mUse = "both hands, split at " + PitchName(split);
        }
        std::vector<Note*> notes;
        for (std::size_t i = first; i < mNotes.size(); ++i) notes.push_back(&mNotes[i]);
        std::stable_sort(notes.begin(), notes.end(), [](const Note* a, const Note* b) {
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
            std::vector<Note*> cluster(notes.begin() + long(i), notes.begin() + long(end));
            std::sort(cluster.begin(), cluster.end(), [](const Note* a, const Note* b) { return a->mPitch < b->mPitch; });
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
                place(0, cut, kLeft);
                place(cut, cluster.size(), kRight);
            } else if (low >= int(split) + kBand) {
                place(0, cluster.size(), kRight);
            } else if (high < int(split) - kBand) {
                place(0, cluster.size(), kLeft);
            } else {
                double mean = 0;
                for (const Note* note : cluster) mean += note->mPitch;
                mean /= double(cluster.size());
                bool inPhrase[2], holding[2];
                for (u32 h : {kRight, kLeft}) {
                    inPhrase[h] = last[h].mValid && start - last[h].mEnd <= phraseGap;
                    holding[h] = last[h].mValid && last[h].mEnd > start + heldOver;
                }
                u32 hand;
                // Notes struck under a melody note that is still held are the
                // other hand's, and over a held bass likewise.
                if (holding[kRight] && high < last[kRight].mLow && !(holding[kLeft] && low > last[kLeft].mHigh))
                    hand = kLeft;
                else if (holding[kLeft] && low > last[kLeft].mHigh && !holding[kRight])
                    hand = kRight;
                else if (inPhrase[kRight] && inPhrase[kLeft])
                    hand = std::abs(mean - last[kRight].mPitch) <= std::abs(mean - last[kLeft].mPitch) ? kRight : kLeft;
                else if (inPhrase[kRight] || inPhrase[kLeft])
                    hand = inPhrase[kRight] ? kRight : kLeft;
                else
                    hand = mean >= double(split) ? kRight : kLeft;
                place(0, cluster.size(), hand);
            }
            i = end;
        }
    }

    // Chooses a grid for every beat of one hand and moves onsets and ends
    // onto it.
    // Chooses a grid for every beat of one hand from its onsets and moves
    // the onsets onto it.
    void QuantiseOnsets(u32 hand)
    {
        std::unordered_map<i64, std::vector<double>> onsets;
        for (const Note& note : mNotes)
            if (note.mHand == hand) onsets[OnsetWindow(note.mStart)].push_back(note.mStart);
        std::unordered_map<i64, i64>& steps = mSteps[hand];
        for (const auto& [start, positions] : onsets) steps[start] = ChooseStep(start, positions, true);
        for (Note& note : mNotes) {
            if (note.mHand != hand) continue;
            note.mQStart = Snap(note.mStart, hand, OnsetWindow(note.mStart));
            ++mOnsets;
            if (std::abs(note.mStart - double(note.mQStart)) > kWrittenEnd) ++mOnsetsOffGrid;
        }
    }

    // A file whose onsets lie off the grid was played, not written: its
    // ends are releases of keys, not lengths.
    bool Performed() const { return mOnsetsOffGrid * 10 > mOnsets; }

    // Moves the ends onto the grid of the beat they fall in; a beat where
    // notes only end takes a straight grid that its ends lie on exactly
    // (written lengths), else sixteenths.
    void QuantiseEnds(u32 hand)
    {
        std::unordered_map<i64, std::vector<double>> ends;
        std::unordered_map<i64, i64>& steps = mSteps[hand];
        for (const Note& note : mNotes) {
            if (note.mHand != hand) continue;
            i64 window = mMeter.Window(i64(note.mEnd)).first;
            if (!steps.count(window)) ends[window].push_back(note.mEnd);
        }
        for (const auto& [start, positions] : ends)
            steps[start] = Performed() ? kGrids[0].mStep : ChooseStep(start, positions, false);
        for (Note& note : mNotes) {
            if (note.mHand != hand) continue;
            note.mQEnd = Snap(note.mEnd, hand, mMeter.Window(i64(note.mEnd)).first);
            note.mEndOnGrid = !Performed() && std::abs(note.mEnd - double(note.mQEnd)) <= kWrittenEnd;
            if (note.mQEnd <= note.mQStart) note.mQEnd = note.mQStart + StepAt(note.mQStart, hand);
        }
    }

    // An onset a little before a beat belongs to that beat, where it lands.
    i64 OnsetWindow(double position) const
    {
        return mMeter.Window(i64(position + double(kGrids[0].mStep) / 4)).first;
    }

    i64 ChooseStep(i64 windowStart, const std::vector<double>& positions, bool count)
    {
        const i64 length = mMeter.Window(windowStart).second;
        // Where only notes end (count is false), the ends choose a straight
        // grid only when they lie on it closely (written lengths); played
        // releases fall back to sixteenths.
        for (const Grid& grid : kGrids) {
            if (length % grid.mStep != 0) continue;
            if (!count && (IsTriplet(grid.mStep) || grid.mStep == kFinestStep)) continue;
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
                if (count) ++mReport.mGrid[grid.mName];
                return grid.mStep;
            }
        }
        return count ? kFinestStep : 12;
    }

    i64 StepAt(i64 position, u32 hand) const
    {
        auto found = mSteps[hand].find(mMeter.Window(position).first);
        return found == mSteps[hand].end() ? 12 : found->second;
    }

    i64 Snap(double position, u32 hand, i64 window) const
    {
        const auto [start, length] = mMeter.Window(window);
        const i64 step = StepAt(start, hand);
        const i64 snapped = start + i64(std::llround((position - double(start)) / double(step))) * step;
        if (snapped < start) return start;
        return std::min(snapped, start + length);
    }

    void LimitMeasures()
    {
        const i64 limit = i64(BG_MIDIImport::kMaxMeasures) * mMeter.mMeasure;
        u32 dropped = 0, cut = 0;
        i64 end = 0;
        for (Note& note : mNotes) {
            if (note.mQStart >= limit) {
                note.mDropped = true;
                ++dropped;
                continue;
            }
            if (note.mQEnd > limit) {
                note.mQEnd = limit;
                ++cut;
            }
            end = std::max(end, note.mQEnd);
        }
        Drop(BG_Format("beyond the %u measures a score holds", BG_MIDIImport::kMaxMeasures), dropped);
        if (dropped || cut)
            mReport.mNotices.push_back(BG_Format("the song is longer than %u measures: %u notes after them are left "
                                                 "out, %u cut at the end",
                                                 BG_MIDIImport::kMaxMeasures, dropped, cut));
        mSongEnd = std::max<i64>(mMeter.mMeasure, (end + mMeter.mMeasure - 1) / mMeter.mMeasure * mMeter.mMeasure);
        mReport.mMeasures = static_cast<u32>(mSongEnd / mMeter.mMeasure);
    }

    // A key struck again ends its earlier sound; a note held into the next
    // onset of its hand by a little (legato playing) ends there, and one
    // let go a little before it (a played, not a written, gap) lasts to it.
    void TrimOverlaps(u32 hand)
    {
        std::vector<Note*> notes;
        for (Note& note : mNotes)
            if (note.mHand == hand && !note.mDropped) notes.push_back(&note);
        std::stable_sort(notes.begin(), notes.end(), [](const Note* a, const Note* b) { return a->mQStart < b->mQStart; });
        std::array<Note*, 128> lastOfPitch{};
        u32 duplicates = 0;
        for (Note* note : notes) {
            Note*& previous = lastOfPitch[note->mPitch];
            if (previous && previous->mQEnd > note->mQStart) {
                if (previous->mQStart == note->mQStart) {
                    previous->mQEnd = std::max(previous->mQEnd, note->mQEnd);
                    note->mDropped = true;
                    ++duplicates;
                    continue;
                }
                previous->mQEnd = note->mQStart;
            }
            previous = note;
        }
        Drop("the same key struck twice at once", duplicates);
        std::vector<i64> onsets;
        for (const Note* note : notes)
            if (!note->mDropped) onsets.push_back(note->mQStart);
        onsets.erase(std::unique(onsets.begin(), onsets.end()), onsets.end());
        for (Note* note : notes) {
            if (note->mDropped) continue;
            auto next = std::upper_bound(onsets.begin(), onsets.end(), note->mQStart);
            if (next == onsets.end()) continue;
            if (note->mQEnd > *next) {
                if ((note->mQEnd - *next) * 4 <= note->mQEnd - note->mQStart) note->mQEnd = *next;
            } else if (!note->mEndOnGrid && (*next - note->mQEnd) * 4 <= *next - note->mQStart) {
                note->mQEnd = *next;
            }
        }
    }

    void ChooseKey()
    {
        std::string estimated;
        if (!mSequence.mKeySignatures.empty()) {
            const BG_MIDIKeySignature& key = mSequence.mKeySignatures.front();
            mSharps = key.mSharps;
            mReport.mKey = SignatureText(mSharps) + " (" + KeyName(mSharps, key.mMinor) + "), from the file";
        } else {
            mSharps = EstimateKey(mNotes, estimated);
            mReport.mKey = SignatureText(mSharps) + " (" + estimated + "), estimated from the notes";
        }
    }

    // ---- Building the score ----

    // A stretch of one hand's time: a chord (pitches) or a rest (none).
    struct Span {
        i64 mStart;
        i64 mEnd;
        std::vector<u8> mPitches;
    };

    // Triplet brackets of one hand: beats on a triplet grid, joined where
    // a note runs from one into the next.
    struct Group {
        i64 mStart;
        i64 mEnd;
    };

    std::vector<Group> TripletGroups(u32 hand, const std::vector<Span>& chords) const
    {
        std::vector<i64> used;
        for (const Span& chord : chords) {
            used.push_back(mMeter.Window(chord.mStart).first);
            used.push_back(mMeter.Window(chord.mEnd - 1).first);
        }
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        std::vector<Group> groups;
        for (i64 start : used) {
            if (!IsTriplet(StepAt(start, hand))) continue;
            groups.push_back({start, start + mMeter.Window(start).second});
        }
        // Join neighbours of one measure and one grid where a chord crosses.
        std::set<i64> crossed;  // beat boundaries some chord runs across
        for (const Span& chord : chords)
            for (i64 at = mMeter.Window(chord.mStart).first; ;) {
                at += mMeter.Window(at).second;
                if (at >= chord.mEnd) break;
                crossed.insert(at);
            }
        std::vector<Group> joined;
        for (const Group& group : groups) {
            if (!joined.empty()) {
                Group& previous = joined.back();
                const bool adjacent = previous.mEnd == group.mStart &&
                                      mMeter.MeasureStart(previous.mStart) == mMeter.MeasureStart(group.mStart) &&
                                      StepAt(previous.mStart, hand) == StepAt(group.mStart, hand);
                if (adjacent && crossed.count(group.mStart)) {
                    previous.mEnd = group.mEnd;
                    continue;
                }
            }
            joined.push_back(group);
        }
        return joined;
    }

    struct Block {
        i64 mPosition;
        std::vector<std::unique_ptr<BG_StaffObject>> mObjects;
    };

    void BuildScore()
    {
        mScore.Clear();
        mScore.mTitle = mReport.mTitle = BG_MIDIImport::TitleOf(mSequence, mOptions);
        mScore.mAuthor = mReport.mAuthor = BG_MIDIImport::AuthorOf(mSequence, mOptions);
        mScore.SetTaktBitNumber(mMeter.mBeats);
        mScore.SetBitDuration(mMeter.mBeat);
        mScore.SetShowTactNumber(2);
        mScore.SetKeyAlterations(static_cast<u32>(std::abs(mSharps)), mSharps < 0 ? 1 : 0);
        mScore.mSongEnd = 1;  // as the song readers do: the timing raises it
        mScore.SetTimeCompression(mReport.mTimeCompression);
        for (u32 hand : {kRight, kLeft}) BuildHand(hand);
        for (const Note& note : mNotes)
            if (!note.mDropped) ++mReport.mNotesKept;
        mScore.Rebuild();
        mScore.ArrangeObjects();
    }

    void BuildHand(u32 hand)
    {
        // Chords: notes of the hand struck together with the same length.
        std::vector<const Note*> notes;
        for (const Note& note : mNotes)
            if (note.mHand == hand && !note.mDropped) notes.push_back(&note);
        std::sort(notes.begin(), notes.end(), [](const Note* a, const Note* b) {
            return std::tie(a->mQStart, a->mQEnd, a->mPitch) < std::tie(b->mQStart, b->mQEnd, b->mPitch);
        });
        std::vector<Span> chords;
        for (const Note* note : notes) {
            if (!chords.empty() && chords.back().mStart == note->mQStart && chords.back().mEnd == note->mQEnd)
                chords.back().mPitches.push_back(note->mPitch);
            else
                chords.push_back({note->mQStart, note->mQEnd, {note->mPitch}});
        }
        // Rests: where the hand is silent.
        std::vector<Span> rests;
        i64 covered = 0;
        std::vector<Span> byStart = chords;
        for (const Span& chord : byStart) {
            if (chord.mStart > covered) rests.push_back({covered, chord.mStart, {}});
            covered = std::max(covered, chord.mEnd);
        }
        if (covered < mSongEnd) rests.push_back({covered, mSongEnd, {}});

        const std::vector<Group> groups = TripletGroups(hand, chords);
        std::vector<Block> blocks;
        std::vector<std::size_t> groupBlock(groups.size(), SIZE_MAX);
        std::map<i64, std::set<u32>> linesAt;  // lines taken at each moment, for distinct lines
        auto blockFor = [&](i64 position, int group) -> Block& {
            if (group < 0) {
                blocks.push_back({position, {}});
                return blocks.back();
            }
            std::size_t& index = groupBlock[std::size_t(group)];
            if (index == SIZE_MAX) {
                index = blocks.size();
                blocks.push_back({groups[std::size_t(group)].mStart, {}});
            }
            return blocks[index];
        };
        auto emit = [&](const Span& span) {
            std::vector<std::pair<i64, i64>> pieces = Pieces(span, groups);
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                auto [start, end] = pieces[p];
                const int group = GroupOf(groups, start);
                const bool triplet = group >= 0;
                const i64 origin = triplet ? groups[std::size_t(group)].mStart : 0;
                const i64 perUnit = triplet ? 2 : kThirds;  // thirds per (inner) unit
                const bool wholeRest = span.mPitches.empty() && !triplet && start == mMeter.MeasureStart(start) &&
                                       end - start == mMeter.mMeasure;
                std::vector<std::pair<u32, u32>> values;  // location, duration in (inner) units
                if (wholeRest) {
                    values.push_back({u32(start / kThirds), u32(mMeter.mMeasure / kThirds)});
                } else {
                    u32 location = u32((start - origin) / perUnit);
                    u32 remaining = u32((end - start) / perUnit);
                    // Within the measure (or bracket) for the alignment of rests.
                    const u32 offset = triplet ? 0 : u32(mMeter.MeasureStart(start) / kThirds);
                    const bool rest = span.mPitches.empty();
                    while (remaining > 0) {
                        // Notes take the longest value that fits; rests show the
                        // beat: plain values, each starting on a multiple of itself.
                        u32 value = *std::find_if(std::begin(kNoteValues), std::end(kNoteValues), [&](u32 v) {
                            return v <= remaining &&
                                   (!rest || v == 1 || ((v & (v - 1)) == 0 && (location - offset) % v == 0));
                        });
                        values.push_back({location, value});
                        location += value;
                        remaining -= value;
                    }
                }
                for (std::size_t v = 0; v < values.size(); ++v) {
                    const bool tieIn = p > 0 || v > 0;
                    const bool tieOut = p + 1 < pieces.size() || v + 1 < values.size();
                    const i64 moment = origin + i64(values[v].first) * perUnit;
                    std::unique_ptr<BG_StaffObject> object =
                        span.mPitches.empty() ? MakeRest(hand, values[v])
                                              : MakeChord(hand, span.mPitches, values[v], tieIn, tieOut, linesAt[moment]);
                    if (object) blockFor(moment, group).mObjects.push_back(std::move(object));
                }
            }
        };
        for (const Span& chord : chords) emit(chord);
        for (const Span& rest : rests) emit(rest);

        // Triplet brackets around their contents.
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groupBlock[g] == SIZE_MAX) continue;
            Block& block = blocks[groupBlock[g]];
            std::stable_sort(block.mObjects.begin(), block.mObjects.end(),
                             [](const auto& a, const auto& b) { return a->mLocation < b->mLocation; });
            u32 highest = hand == kLeft ? 30 : 42;
            for (const auto& object : block.mObjects) {
                const BG_StaffObject& o = *object;
                u32 line = o.mType == kAccordType ? static_cast<const BG_MusicNoteAccord&>(o).HighestNote()->Line()
                                                  : o.Line();
                highest = std::max(highest, line);
            }
            auto begin = std::make_unique<BG_TriolObject>();
            begin->SetLeft(hand);
            begin->SetUp(1);
            begin->SetNoteNumber(3);
            begin->SetInnerDuration(u32((groups[g].mEnd - groups[g].mStart) / 2));
            begin->mDrawLine = std::min<u32>(highest + 4, 255);
            begin->SetDuration(u32((groups[g].mEnd - groups[g].mStart) / kThirds));
            begin->SetLocation(u32(groups[g].mStart / kThirds));
            auto end = std::make_unique<BG_TriolObject>();
            end->SetLeft(hand);
            end->SetUp(1);
            end->SetNoteNumber(3);
            end->SetInnerDuration(begin->mInnerDuration);
            end->mDrawLine = begin->mDrawLine;
            end->mEnd = 1;
            end->SetDuration(begin->mDuration);
            end->SetLocation(begin->mLocation);
            block.mObjects.insert(block.mObjects.begin(), std::move(begin));
            block.mObjects.push_back(std::move(end));
        }
        std::stable_sort(blocks.begin(), blocks.end(),
                         [](const Block& a, const Block& b) { return a.mPosition < b.mPosition; });
        for (Block& block : blocks)
            for (auto& object : block.mObjects) mScore.Append(object.release());
    }

    static int GroupOf(const std::vector<Group>& groups, i64 position)
    {
        auto after = std::upper_bound(groups.begin(), groups.end(), position,
                                      [](i64 p, const Group& g) { return p < g.mStart; });
        if (after == groups.begin()) return -1;
        --after;
        return position < after->mEnd ? int(after - groups.begin()) : -1;
    }

    // A span cut at bar lines and at the edges of triplet brackets.
    std::vector<std::pair<i64, i64>> Pieces(const Span& span, const std::vector<Group>& groups) const
    {
        std::vector<std::pair<i64, i64>> pieces;
        for (i64 at = span.mStart; at < span.mEnd;) {
            i64 next = mMeter.MeasureStart(at) + mMeter.mMeasure;
            const int group = GroupOf(groups, at);
            if (group >= 0) {
                next = std::min(next, groups[std::size_t(group)].mEnd);
            } else {
                auto after = std::upper_bound(groups.begin(), groups.end(), at,
                                              [](i64 p, const Group& g) { return p < g.mStart; });
                if (after != groups.end()) next = std::min(next, after->mStart);
            }
            next = std::min(next, span.mEnd);
            pieces.push_back({at, next});
            at = next;
        }
        return pieces;
    }

    std::unique_ptr<BG_StaffObject> MakeRest(u32 hand, std::pair<u32, u32> value) const
    {
        auto rest = std::make_unique<BG_PauseObject>();
        rest->SetLeft(hand);
        rest->SetDuration(value.second);
        rest->SetLocation(value.first);
        return rest;
    }

    std::unique_ptr<BG_StaffObject> MakeChord(u32 hand, const std::vector<u8>& pitches, std::pair<u32, u32> value,
                                              bool tieIn, bool tieOut, std::set<u32>& lines)
    {
        // Stems down when the chord lies above its staff's middle line.
        double meanLine = 0;
        for (u8 pitch : pitches) meanLine += BG_Note::LineOf(pitch, FlatFor(pitch, mSharps));
        meanLine /= double(pitches.size());
        const u32 up = meanLine >= (hand == kLeft ? 29 : 41) ? 0 : 1;
        auto chord = std::make_unique<BG_MusicNoteAccord>();
        chord->SetLeft(hand);
        for (u8 pitch : pitches) {
            u32 flat = FlatFor(pitch, mSharps);
            // Two notes on one line cannot stand together: a black key takes
            // its other spelling, else the note is left out.
            if (lines.count(BG_Note::LineOf(pitch, flat)) && BG_Note::IsBlackKey(pitch)) flat = 1 - flat;
            const u32 line = BG_Note::LineOf(pitch, flat);
            if (lines.count(line)) {
                if (!tieIn) Drop("on the line of another note struck with it");
                continue;
            }
            lines.insert(line);
            chord->AddNote(pitch, flat, tieOut ? 1 : 0, up ? 0 : 1, tieIn ? 1 : 0);
        }
        if (!chord->HasNotes()) return nullptr;
        chord->SetUp(up);
        chord->ArrangeSeconds();
        chord->SetDuration(value.second);
        chord->SetLocation(value.first);
        return chord;
    }

    const BG_MIDISequence& mSequence;
    const BG_MIDIImportOptions& mOptions;
    BG_StaffObjectArray& mScore;
    BG_MIDIImportReport mReport;
    std::vector<Part> mParts;
    std::vector<Note> mNotes;
    Meter mMeter;
    int mSharps = 0;
    i64 mSongEnd = 0;
    u32 mOnsets = 0;
    u32 mOnsetsOffGrid = 0;
    std::unordered_map<i64, i64> mSteps[2];  // per hand: beat window start -> grid step
};

// A text of at most 255 bytes (what a song file holds), cut between characters.
std::string Fit(std::string text)
{
    if (text.size() <= 255) return text;
    std::size_t cut = 255;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    return text.substr(0, cut);
}

u32 ParsePitch(const std::string& text)
{
    char* end = nullptr;
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        unsigned long value = std::strtoul(text.c_str(), &end, 10);
        if (*end == '\0' && value <= 127) return static_cast<u32>(value);
    } else if (!text.empty()) {
        static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A to G
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (letter >= 'A' && letter <= 'G') {
            int pitch = kSteps[letter - 'A'];
            std::size_t at = 1;
            if (at < text.size() && text[at] == '#') ++pitch, ++at;
            else if (at < text.size() && (text[at] == 'b')) --pitch, ++at;
            long octave = std::strtol(text.c_str() + at, &end, 10);
            if (end != text.c_str() + at && *end == '\0') {
                long value = (octave + 1) * 12 + pitch;
                if (value >= 0 && value <= 127) return static_cast<u32>(value);
            }
        }
    }
    throw BG_Error(BG_Format("--hands split=%s: a split pitch is a number from 0 to 127 or a name such as C4",
                             text.c_str()));
}

}  // namespace

void BG_MIDIImportOptions::SetHands(const std::string& text)
{
    if (text == "auto") mHands = Hands::Auto;
    else if (text == "tracks") mHands = Hands::Tracks;
    else if (text == "channels") mHands = Hands::Channels;
    else if (text.rfind("split=", 0) == 0) {
        mSplitPitch = ParsePitch(text.substr(6));
        mHands = Hands::Split;
    } else {
        throw BG_Error(BG_Format("--hands %s: use auto, tracks, channels or split=PITCH", text.c_str()));
    }
}

void BG_MIDIImportOptions::SetTracks(const std::string& text)
{
    mTracks.clear();
    std::size_t at = 0;
    auto number = [&]() -> u32 {
        std::size_t from = at;
        u64 value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value <= 65535)
            value = value * 10 + u64(text[at++] - '0');
        if (at == from || value == 0 || value > 65535)
            throw BG_Error(BG_Format("--tracks %s: a list of track numbers from 1, such as 1,3-4", text.c_str()));
        return static_cast<u32>(value);
    };
    while (true) {
        u32 first = number();
        u32 last = first;
        if (at < text.size() && text[at] == '-') {
            ++at;
            last = number();
        }
        if (last < first || last - first > 65535)
            throw BG_Error(BG_Format("--tracks %s: a range runs from low to high", text.c_str()));
        for (u32 n = first; n <= last; ++n) mTracks.push_back(n);
        if (at == text.size()) break;
        if (text[at] != ',') number();  // reports the list as malformed
        ++at;
    }
}

void BG_MIDIImportReport::Print(std::ostream& out) const
{
    out << "format " << mFormat << ", " << mTrackCount << (mTrackCount == 1 ? " track" : " tracks") << ", "
        << mDivision << " ticks per quarter note\n";
    for (const Part& part : mParts) {
        out << "track " << part.mTrack << " channel " << part.mChannel;
        if (!part.mName.empty()) out << " \"" << part.mName << "\"";
        out << ": " << part.mNotes << (part.mNotes == 1 ? " note, " : " notes, ") << part.mUse << "\n";
    }
    out << BG_Format("tempo: %.1f beats of a quarter note per minute (%u microseconds a quarter), %u ms per unit\n",
                     60e6 / double(mMicrosecondsPerQuarter), mMicrosecondsPerQuarter, mTimeCompression);
    out << "time signature: " << mTimeSignature << "\n";
    out << "key: " << mKey << "\n";
    out << "grid:";
    const char* separator = " ";
    for (const auto& [name, beats] : mGrid) {
        out << separator << name << " (" << beats << (beats == 1 ? " beat)" : " beats)");
        separator = ", ";
    }
    out << "\n";
    out << "notes: " << mNotesKept << " kept";
    for (const auto& [reason, count] : mNotesDropped) out << ", " << count << " left out (" << reason << ")";
    out << "\n";
    if (mStrayNoteOffs) out << "reading: " << mStrayNoteOffs << " note-offs with no note sounding ignored\n";
    if (mUnendedNotes) out << "reading: " << mUnendedNotes << " notes still sounding at the end of their track end there\n";
    out << "measures: " << mMeasures << "\n";
    out << "title: " << mTitle << "\n";
    out << "author: " << mAuthor << "\n";
    for (const std::string& notice : mNotices) out << "cannot hold: " << notice << "\n";
}

BG_MIDIImportReport BG_MIDIImport::Import(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options,
                                          BG_StaffObjectArray& score)
{
    return Importer(sequence, options, score).Run();
}

BG_MIDIImportReport BG_MIDIImport::ImportFile(const std::string& fileName, BG_MIDIImportOptions options,
                                              BG_StaffObjectArray& score)
{
    BG_MIDISequence sequence = BG_MIDIFileReader::ReadFile(fileName);
    if (options.mFileTitle.empty()) options.mFileTitle = FileTitleOf(fileName);
    try {
        return Import(sequence, options, score);
    } catch (const BG_Error& error) {
        score.Clear();
        throw BG_Error(BG_Format("Error import MIDI file %s:\n %s", fileName.c_str(), error.c_str()));
    }
}

std::string BG_MIDIImport::AuthorOf(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options)
{
    return Fit(options.mAuthor ? *options.mAuthor : sequence.mCopyright);
}

std::string BG_MIDIImport::TitleOf(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options)
{
    if (options.mTitle) return Fit(*options.mTitle);
    std::string title;
    for (const BG_MIDITrack& track : sequence.mTracks)
        if (!track.mName.empty()) {
            title = track.mName;
            break;
        }
    // Our own export names the track "author, title".
    const std::string& author = sequence.mCopyright;
    if (!author.empty() && title.size() > author.size() + 2 && title.compare(0, author.size(), author) == 0 &&
        title.compare(author.size(), 2, ", ") == 0)
        title.erase(0, author.size() + 2);
    else if (title.size() > 2 && title.compare(0, 2, ", ") == 0)
        title.erase(0, 2);
    return Fit(title.empty() ? options.mFileTitle : title);
}

std::string BG_MIDIImport::FileTitleOf(const std::string& fileName)
{
    std::string::size_type slash = fileName.rfind('/');
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    std::string::size_type dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

void BG_MIDIImport::ReadDescription(const std::string& fileName, std::string& title, std::string& author)
{
    const BG_MIDISequence sequence = BG_MIDIFileReader::ReadFile(fileName);
    BG_MIDIImportOptions options;
    options.mFileTitle = FileTitleOf(fileName);
    title = TitleOf(sequence, options);
    author = AuthorOf(sequence, options);
}

bool BG_MIDIImport::IsMIDIFileName(const std::string& fileName)
{
    const std::string lower = Lower(fileName);
    auto endsWith = [&](const char* suffix) {
        const std::size_t n = std::strlen(suffix);
        return lower.size() > n && lower.compare(lower.size() - n, n, suffix) == 0;
    };
    return endsWith(".mid") || endsWith(".midi");
}
