#include "tools/song/SongCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>

#include "score/PauseObject.h"
#include "score/StaffObjectArray.h"
#include "score/StaffObjectCast.h"
#include "base/Format.h"

namespace {

// A moment of the song in units, exact also inside triplets, where it is a
// fraction: the triplet's start plus inner units scaled by duration / inner.
struct Moment {
    unsigned __int128 mNumerator = 0;
    u64 mDenominator = 1;

    static Moment Units(u64 units) { return {units, 1}; }
    double Value() const { return static_cast<double>(mNumerator) / static_cast<double>(mDenominator); }
    // The measure (from 0) that holds this moment.
    u64 MeasureOf(u64 measureLength) const
    {
        return static_cast<u64>(mNumerator / (static_cast<unsigned __int128>(mDenominator) * measureLength));
    }
    std::strong_ordering operator<=>(const Moment& other) const
    {
        return mNumerator * other.mDenominator <=> other.mNumerator * mDenominator;
    }
    bool operator==(const Moment& other) const { return (*this <=> other) == 0; }
};

// A chord or rest with its place in real units.
struct Span {
    Moment mStart;
    Moment mEnd;
    const BG_StaffObject* mObject = nullptr;
    bool IsRest() const { return mObject->mType == kPauseType; }
};

std::string PitchName(u32 pitch, u32 flat)
{
    static const char* const kSharpNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static const char* const kFlatNames[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    const char* name = flat == 1 ? kFlatNames[pitch % 12] : kSharpNames[pitch % 12];
    return BG_Format("%s%d", name, static_cast<int>(pitch / 12) - 1);
}

std::string ChordName(const BG_MusicNoteAccord& chord)
{
    std::string name;
    for (const BG_MusicNote* note : chord.Notes()) {
        if (!name.empty()) name += "+";
        name += PitchName(note->mNote, note->mFlat);
    }
    return name;
}

class SongChecker {
public:
    explicit SongChecker(BG_StaffObjectArray& score)
        : mScore(score), mBeat(std::max<u32>(1, score.mBitDuration)),
          mMeasureLength(std::max<u64>(1, static_cast<u64>(score.mTaktBitNumber) * score.mBitDuration))
    {
    }

    std::vector<BG_SongFinding> Run()
    {
        CheckTempo();
        CollectSpans();
        for (int hand = 0; hand < 2; ++hand) {
            CheckMeasures(hand);
            CheckTies(hand);
        }
        CheckRanges();
        std::stable_sort(mFindings.begin(), mFindings.end(), [](const BG_SongFinding& a, const BG_SongFinding& b) {
            return a.mMeasure != b.mMeasure ? a.mMeasure < b.mMeasure : a.mHand < b.mHand;
        });
        return std::move(mFindings);
    }

private:
    void Report(const Moment& at, int hand, std::string text)
    {
        mFindings.push_back({static_cast<u32>(at.MeasureOf(mMeasureLength) + 1), hand, std::move(text)});
    }

    // "beat 3", or "beat 2.33" inside a triplet, counted within the measure.
    std::string BeatOf(const Moment& at) const
    {
        const double offset = at.Value() - static_cast<double>(at.MeasureOf(mMeasureLength) * mMeasureLength);
        const double beat = 1.0 + offset / mBeat;
        if (std::abs(beat - std::round(beat)) < 1e-9) return BG_Format("beat %.0f", beat);
        return BG_Format("beat %.2f", beat);
    }

    void CheckTempo()
    {
        const u32 bpm = mScore.BitsPerMinute();
        if (bpm < kSlowestTempo || bpm > kFastestTempo) {
            mFindings.push_back({BG_SongFinding::kWholeSong, BG_SongFinding::kNoHand,
                                 BG_Format("the song plays at %u beats per minute; a learner can follow %u to %u",
                                           bpm, kSlowestTempo, kFastestTempo)});
        }
    }

    // Walks the song in file order, as the score times it: the records
    // between a triplet's beginning and end on one staff count in the
    // triplet's inner units.
    void CollectSpans()
    {
        const BG_TriolObject* open[2] = {nullptr, nullptr};
        for (const BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(mScore)) {
            const int staff = object->mLeft ? 1 : 0;
            if (object->mType == kTriolType) {
                const auto* triol = dynamic_cast<const BG_TriolObject*>(object);
                if (triol) open[staff] = triol->mEnd ? nullptr : triol;
                continue;
            }
            if (object->mType != kAccordType && object->mType != kPauseType) continue;
            Span span{Place(object->mLocation, open[staff]),
                      Place(static_cast<u64>(object->mLocation) + object->mDuration, open[staff]), object};
            mSpans[staff].push_back(span);
        }
        for (std::vector<Span>& spans : mSpans) {
            std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.mStart < b.mStart; });
        }
    }

    static Moment Place(u64 units, const BG_TriolObject* triol)
    {
        if (!triol || triol->mInnerDuration == 0) return Moment::Units(triol ? triol->mLocation + units : units);
        const unsigned __int128 inner = triol->mInnerDuration;
        return {triol->mLocation * inner + static_cast<unsigned __int128>(units) * triol->mDuration, triol->mInnerDuration};
    }

    std::string Describe(const Span& span) const
    {
        if (span.IsRest()) return "a rest";
        const auto* chord = AsAccord(span.mObject);
        return chord ? ChordName(*chord) : std::string("a note");
    }

    // Each measure must be covered from its first unit to the bar line,
    // with nothing running over the bar line and no rest under a note.
    void CheckMeasures(int hand)
    {
        const std::vector<Span>& spans = mSpans[hand];
        for (const Span& span : spans) {
            const u64 measure = span.mStart.MeasureOf(mMeasureLength);
            const Moment barLine = Moment::Units((measure + 1) * mMeasureLength);
            if (span.mEnd > barLine) {
                Report(span.mStart, hand,
                       BG_Format("%s at %s lasts past the bar line; split it with a tie", Describe(span).c_str(),
                                 BeatOf(span.mStart).c_str()));
            }
        }
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (!spans[i].IsRest()) continue;
            for (std::size_t j = 0; j < spans.size(); ++j) {
                if (j == i || spans[j].mStart >= spans[i].mEnd || spans[i].mStart >= spans[j].mEnd) continue;
                Report(spans[i].mStart, hand,
                       BG_Format("the rest at %s overlaps %s at %s", BeatOf(spans[i].mStart).c_str(),
                                 Describe(spans[j]).c_str(), BeatOf(spans[j].mStart).c_str()));
                break;
            }
        }
        // Gaps: a sweep over the spans in start order.
        std::size_t next = 0;
        Moment covered = Moment::Units(0);
        for (u64 measure = 0; measure < mScore.mTactCount; ++measure) {
            const Moment start = Moment::Units(measure * mMeasureLength);
            const Moment end = Moment::Units((measure + 1) * mMeasureLength);
            if (covered < start) covered = start;
            while (covered < end) {
                while (next < spans.size() && spans[next].mStart <= covered) {
                    covered = std::max(covered, spans[next].mEnd);
                    ++next;
                }
                if (covered >= end) break;
                // Nothing sounds or rests from covered to the next span or the bar line.
                Moment gapEnd = next < spans.size() && spans[next].mStart < end ? spans[next].mStart : end;
                Report(start, hand,
                       gapEnd == end ? BG_Format("no note or rest from %s to the bar line", BeatOf(covered).c_str())
                                     : BG_Format("no note or rest from %s to %s", BeatOf(covered).c_str(),
                                                 BeatOf(gapEnd).c_str()));
                covered = gapEnd;
            }
        }
    }

    // A tie joins a note to a note of the same pitch that starts where it ends.
    void CheckTies(int hand)
    {
        const std::vector<Span>& spans = mSpans[hand];
        for (const Span& span : spans) {
            const auto* chord = AsAccord(span.mObject);
            if (!chord) continue;
            for (const BG_MusicNote* note : chord->Notes()) {
                if (!note->mTie) continue;
                std::vector<const BG_MusicNote*> following;
                for (const Span& other : spans) {
                    const auto* next = AsAccord(other.mObject);
                    if (!next || !(other.mStart == span.mEnd)) continue;
                    for (const BG_MusicNote* candidate : next->Notes()) following.push_back(candidate);
                }
                const bool samePitch = std::any_of(following.begin(), following.end(), [&](const BG_MusicNote* candidate) {
                    return candidate->mNote == note->mNote;
                });
                if (samePitch) continue;
                const std::string from = PitchName(note->mNote, note->mFlat);
                if (following.empty()) {
                    Report(span.mStart, hand,
                           BG_Format("the tie from %s at %s leads to no note", from.c_str(), BeatOf(span.mStart).c_str()));
                } else {
                    std::string to;
                    for (const BG_MusicNote* candidate : following) {
                        if (!to.empty()) to += "+";
                        to += PitchName(candidate->mNote, candidate->mFlat);
                    }
                    Report(span.mStart, hand,
                           BG_Format("the tie from %s at %s leads to %s: tied notes have one pitch", from.c_str(),
                                     BeatOf(span.mStart).c_str(), to.c_str()));
                }
            }
        }
    }

    // A note's written line (after clef changes and octave marks) within
    // four ledger lines of its staff's five lines.
    void CheckRanges()
    {
        for (int hand = 0; hand < 2; ++hand) {
            const u32 bottom = hand ? 25 : 37;
            const u32 top = bottom + 8;
            for (const Span& span : mSpans[hand]) {
                const auto* chord = AsAccord(span.mObject);
                if (!chord) continue;
                for (const BG_MusicNote* note : chord->Notes()) {
                    const u32 line = note->Line();
                    const u32 below = line < bottom ? (bottom - line) / 2 : 0;
                    const u32 above = line > top ? (line - top) / 2 : 0;
                    if (below <= kMostLedgerLines && above <= kMostLedgerLines) continue;
                    Report(span.mStart, hand,
                           BG_Format("%s at %s needs %u ledger lines %s the staff; use an octave mark or a clef change",
                                     PitchName(note->mNote, note->mFlat).c_str(), BeatOf(span.mStart).c_str(),
                                     std::max(below, above), below ? "below" : "above"));
                }
            }
        }
    }

    BG_StaffObjectArray& mScore;
    const u32 mBeat;
    const u64 mMeasureLength;
    std::array<std::vector<Span>, 2> mSpans;
    std::vector<BG_SongFinding> mFindings;
};

}  // namespace

std::vector<BG_SongFinding> BG_CheckSong(BG_StaffObjectArray& score)
{
    return SongChecker(score).Run();
}

std::string BG_DescribeFinding(const BG_SongFinding& finding)
{
    if (finding.mMeasure == BG_SongFinding::kWholeSong) return finding.mText;
    return BG_Format("measure %u, %s: %s", finding.mMeasure, finding.mHand ? "left hand" : "right hand",
                     finding.mText.c_str());
}
