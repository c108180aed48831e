#include "midi/import/ScoreBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "midi/import/NoteValues.h"
#include "midi/import/Spelling.h"
#include "score/KeySwitchObject.h"
#include "score/MusicNoteAccord.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/RestValues.h"
#include "score/StaffObjectArray.h"
#include "score/TriolObject.h"

namespace {

// A stretch of one hand's time: a chord (pitches) or a rest (none).
struct Span {
    i64 mStart;
    i64 mEnd;
    std::vector<u8> mPitches;
    std::vector<BG_ImportSpelling> mSpellings = {};
    i8 mStem = -1;
};

// A triplet bracket of one hand.
struct Group {
    i64 mStart;
    i64 mEnd;
};

// The objects that go into the score together: one object, or a bracket
// with its contents.
struct Block {
    i64 mPosition;
    std::vector<std::unique_ptr<BG_StaffObject>> mObjects;
};

class HandBuilder {
public:
    HandBuilder(const BG_NoteList& list, u32 hand) : mList(list), mMeter(list.mMeter), mHand(hand) {}

    // The hand's objects in song order; counts the notes left out.
    std::vector<Block> Build(u32& leftOut);

private:
    std::vector<Group> TripletGroups(const std::vector<Span>& chords) const;
    static int GroupOf(const std::vector<Group>& groups, i64 position);
    std::vector<std::pair<i64, i64>> Pieces(const Span& span, const std::vector<Group>& groups) const;
    std::unique_ptr<BG_StaffObject> MakeRest(std::pair<u32, u32> value) const;
    std::unique_ptr<BG_StaffObject> MakeChord(const Span& span, std::pair<u32, u32> value, bool tieIn, bool tieOut,
                                              std::set<u32>& lines, u32& leftOut) const;
    std::unique_ptr<BG_StaffObject> MakeMark(const BG_ImportMark& mark) const;
    void Bracket(Block& block, const Group& group) const;

    const BG_NoteList& mList;
    const BG_ImportMeter& mMeter;
    const u32 mHand;
};

std::vector<Block> HandBuilder::Build(u32& leftOut)
{
    // Chords: notes of the hand struck together with the same length.
    std::vector<const BG_ImportNote*> notes;
    for (const BG_ImportNote& note : mList.mNotes)
        if (note.mHand == mHand && !note.mDropped) notes.push_back(&note);
    std::sort(notes.begin(), notes.end(), [](const BG_ImportNote* a, const BG_ImportNote* b) {
        return std::tie(a->mQStart, a->mQEnd, a->mPitch) < std::tie(b->mQStart, b->mQEnd, b->mPitch);
    });
    std::vector<Span> chords;
    for (const BG_ImportNote* note : notes) {
        if (chords.empty() || chords.back().mStart != note->mQStart || chords.back().mEnd != note->mQEnd)
            chords.push_back({note->mQStart, note->mQEnd, {}, {}, note->mStem});
        chords.back().mPitches.push_back(note->mPitch);
        chords.back().mSpellings.push_back(note->mSpelling);
    }
    // Rests: where the hand is silent.
    std::vector<Span> rests;
    i64 covered = 0;
    for (const Span& chord : chords) {
        if (chord.mStart > covered) rests.push_back({covered, chord.mStart, {}});
        covered = std::max(covered, chord.mEnd);
    }
    if (covered < mList.mEnd) rests.push_back({covered, mList.mEnd, {}});

    const std::vector<Group> groups = TripletGroups(chords);
    std::vector<Block> blocks;
    // Clef changes and octave marks first: at one place they come before the notes.
    // An octave mark open at the end closes on the last unit, so that it
    // adds no measure.
    for (BG_ImportMark mark : mList.mMarks) {
        if (mark.mKind == BG_ImportMark::kOctaveEnd) mark.mPosition = std::min(mark.mPosition, mList.mEnd - kThirds);
        if (mark.mHand != mHand || mark.mPosition >= mList.mEnd) continue;
        blocks.push_back({mark.mPosition, {}});
        blocks.back().mObjects.push_back(MakeMark(mark));
    }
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
                values = BG_MeasureRestValues(u32(start / kThirds), u32(mMeter.mMeasure / kThirds), mMeter.mBeat);
            } else {
                // Rests align within the measure (or bracket).
                const u32 alignedFrom = triplet ? 0 : u32(mMeter.MeasureStart(start) / kThirds);
                values = BG_NoteValues(u32((start - origin) / perUnit), u32((end - start) / perUnit),
                                       span.mPitches.empty(), alignedFrom);
            }
            for (std::size_t v = 0; v < values.size(); ++v) {
                const bool tieIn = p > 0 || v > 0;
                const bool tieOut = p + 1 < pieces.size() || v + 1 < values.size();
                const i64 moment = origin + i64(values[v].first) * perUnit;
                std::unique_ptr<BG_StaffObject> object =
                    span.mPitches.empty()
                        ? MakeRest(values[v])
                        : MakeChord(span, values[v], tieIn, tieOut, linesAt[moment], leftOut);
                if (object) blockFor(moment, group).mObjects.push_back(std::move(object));
            }
        }
    };
    for (const Span& chord : chords) emit(chord);
    for (const Span& rest : rests) emit(rest);

    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groupBlock[g] != SIZE_MAX) Bracket(blocks[groupBlock[g]], groups[g]);
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.mPosition < b.mPosition; });
    return blocks;
}

// Triplet brackets: beats on a triplet grid, joined where a note runs from
// one into the next.
std::vector<Group> HandBuilder::TripletGroups(const std::vector<Span>& chords) const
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
        if (!BG_IsTripletStep(mList.StepAt(start, mHand))) continue;
        groups.push_back({start, start + mMeter.Window(start).second});
    }
    // Join neighbours of one measure and one grid where a chord crosses.
    std::set<i64> crossed;  // beat boundaries some chord runs across
    for (const Span& chord : chords)
        for (i64 at = mMeter.Window(chord.mStart).first;;) {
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
                                  mList.StepAt(previous.mStart, mHand) == mList.StepAt(group.mStart, mHand);
            if (adjacent && crossed.count(group.mStart)) {
                previous.mEnd = group.mEnd;
                continue;
            }
        }
        joined.push_back(group);
    }
    return joined;
}

int HandBuilder::GroupOf(const std::vector<Group>& groups, i64 position)
{
    auto after = std::upper_bound(groups.begin(), groups.end(), position,
                                  [](i64 p, const Group& g) { return p < g.mStart; });
    if (after == groups.begin()) return -1;
    --after;
    return position < after->mEnd ? int(after - groups.begin()) : -1;
}

// A span cut at bar lines and at the edges of triplet brackets.
std::vector<std::pair<i64, i64>> HandBuilder::Pieces(const Span& span, const std::vector<Group>& groups) const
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

std::unique_ptr<BG_StaffObject> HandBuilder::MakeRest(std::pair<u32, u32> value) const
{
    auto rest = std::make_unique<BG_PauseObject>();
    rest->SetLeft(mHand);
    rest->SetDuration(value.second);
    rest->SetLocation(value.first);
    return rest;
}

std::unique_ptr<BG_StaffObject> HandBuilder::MakeMark(const BG_ImportMark& mark) const
{
    std::unique_ptr<BG_StaffObject> object;
    if (mark.mKind == BG_ImportMark::kClefChange) {
        object = std::make_unique<BG_KeySwitchObject>();
    } else {
        object = std::make_unique<BG_OctaveObject>();
        if (mark.mKind != BG_ImportMark::kOctaveEnd) {
            const u32 up = mark.mKind == BG_ImportMark::kOctaveUp ? 1 : 0;
            object->SetInOctave(1);
            object->SetUp(up);
            object->SetOctaveUp(up);
        }
    }
    object->SetLeft(mHand);
    object->SetLocation(u32(mark.mPosition / kThirds));
    return object;
}

std::unique_ptr<BG_StaffObject> HandBuilder::MakeChord(const Span& span, std::pair<u32, u32> value, bool tieIn,
                                                       bool tieOut, std::set<u32>& lines, u32& leftOut) const
{
    const std::vector<u8>& pitches = span.mPitches;
    // As the file draws the stem; else down when the chord lies above its
    // staff's middle line.
    double meanLine = 0;
    for (u8 pitch : pitches) meanLine += BG_Note::LineOf(pitch, BG_Spelling::FlatFor(pitch, mList.mSharps));
    meanLine /= double(pitches.size());
    const u32 up = span.mStem >= 0 ? u32(span.mStem) : meanLine >= (mHand == kLeftHand ? 29 : 41) ? 0 : 1;
    const std::vector<BG_SpelledNote> spelled =
        BG_Spelling::SpellChord(pitches, span.mSpellings, mList.mSharps, lines);
    // A note with no line of its own is counted once, where it is struck.
    if (!tieIn) leftOut += u32(pitches.size() - spelled.size());
    if (spelled.empty()) return nullptr;
    auto chord = std::make_unique<BG_MusicNoteAccord>();
    chord->SetLeft(mHand);
    for (const BG_SpelledNote& note : spelled)
        chord->AddNote(note.mPitch, note.mFlat, tieOut ? 1 : 0, up ? 0 : 1, tieIn ? 1 : 0);
    chord->SetUp(up);
    chord->ArrangeSeconds();
    chord->SetDuration(value.second);
    chord->SetLocation(value.first);
    return chord;
}

// A triplet bracket around its contents, above the highest of them.
void HandBuilder::Bracket(Block& block, const Group& group) const
{
    std::stable_sort(block.mObjects.begin(), block.mObjects.end(),
                     [](const auto& a, const auto& b) { return a->mLocation < b->mLocation; });
    u32 highest = mHand == kLeftHand ? 30 : 42;
    for (const auto& object : block.mObjects) {
        const BG_StaffObject& o = *object;
        u32 line = o.mType == kAccordType ? static_cast<const BG_MusicNoteAccord&>(o).HighestNote()->Line() : o.Line();
        highest = std::max(highest, line);
    }
    auto begin = std::make_unique<BG_TriolObject>();
    begin->SetLeft(mHand);
    begin->SetUp(1);
    begin->SetNoteNumber(3);
    begin->SetInnerDuration(u32((group.mEnd - group.mStart) / 2));
    begin->mDrawLine = std::min<u32>(highest + 4, 255);
    begin->SetDuration(u32((group.mEnd - group.mStart) / kThirds));
    begin->SetLocation(u32(group.mStart / kThirds));
    auto end = std::make_unique<BG_TriolObject>();
    end->SetLeft(mHand);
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

}  // namespace

u32 BG_ScoreBuilder::Build(const BG_NoteList& list, BG_StaffObjectArray& score)
{
    score.Clear();
    score.mTitle = list.mTitle;
    score.mAuthor = list.mAuthor;
    score.SetTaktBitNumber(list.mMeter.mBeats);
    score.SetBitDuration(list.mMeter.mBeat);
    score.SetShowTactNumber(list.mShownMeasures);
    score.SetKeyAlterations(static_cast<u32>(std::abs(list.mSharps)), list.mSharps < 0 ? 1 : 0);
    score.mSongEnd = 1;  // as the song readers do: the timing raises it
    score.SetTimeCompression(list.mTimeCompression);
    u32 leftOut = 0;
    for (u32 hand : {kRightHand, kLeftHand})
        for (Block& block : HandBuilder(list, hand).Build(leftOut))
            for (auto& object : block.mObjects) score.Append(object.release());
    score.Rebuild();
    score.ArrangeObjects();
    return leftOut;
}
