#include "midi/musicxml/MusicXMLImport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "base/Error.h"
#include "base/Format.h"
#include "midi/MIDIImport.h"
#include "midi/import/KeyEstimator.h"
#include "midi/import/MIDIImportOptions.h"
#include "midi/import/MeasureLimit.h"
#include "midi/import/NoteList.h"
#include "midi/import/OverlapTrimmer.h"
#include "midi/import/ScoreBuilder.h"
#include "midi/import/WrittenGrid.h"
#include "midi/musicxml/MusicXMLHands.h"
#include "midi/musicxml/MusicXMLPart.h"
#include "score/StaffObjectArray.h"

namespace {

constexpr double kExact = 1e-6;

// Where the measures of the hands' parts begin (thirds), one measure as
// long as the longest music any of them writes in it.
struct MeasureLayout {
    std::vector<double> mStarts;
    double mEnd = 0;
    double mPickupShift = 0;  // a pickup measure ends the score's first measure

    double At(u32 measure, double offset) const { return mPickupShift + mStarts[measure] + offset; }
};

class ScoreImport {
public:
    ScoreImport(const BG_MusicXMLDocument& document, const BG_MusicXMLImportOptions& options)
        : mDocument(document), mOptions(options)
    {
    }

    BG_MusicXMLImportReport Run(BG_StaffObjectArray& score);

private:
    void ReadParts();
    void ChooseMeter();
    void LayOutMeasures();
    void ChooseTempo();
    void CollectNotes();
    void CollectMarks();
    void ChooseKey();
    void ChooseShownMeasures();
    void ReportWhatIsNotHeld();
    std::string NoNotesText() const;
    // "2 later tempo changes: ..." (one, many: the thing counted, then what follows).
    void Notice(u32 count, const char* one, const char* many, const std::string& rest)
    {
        if (count) mReport.mNotices.push_back(BG_Format("%u %s%s", count, count == 1 ? one : many, rest.c_str()));
    }

    const BG_MusicXMLDocument& mDocument;
    const BG_MusicXMLImportOptions& mOptions;
    BG_MusicXMLImportReport mReport;
    std::vector<BG_MusicXMLPart> mParts;
    BG_MusicXMLHands mHands;
    std::vector<std::size_t> mUsed;  // the parts the hands play
    BG_MusicXMLTime mTime;
    BG_NoteList mList;
    MeasureLayout mLayout;
};

BG_MusicXMLImportReport ScoreImport::Run(BG_StaffObjectArray& score)
{
    mReport.mKind = mDocument.Kind();
    mReport.mVersion = mDocument.Version();
    ReadParts();
    ChooseMeter();
    ChooseTempo();
    LayOutMeasures();
    ChooseShownMeasures();
    CollectNotes();
    CollectMarks();
    if (mList.mNotes.empty()) throw BG_Error(NoNotesText());

    Notice(BG_GridOfWrittenNotes(mList), "note", "notes",
           " at places the score cannot hold (tuplets other than triplets): moved to the nearest places it holds");
    const i64 measure = mList.mMeter.mMeasure;
    const BG_MeasureLimit limit = BG_LimitMeasures(mList, BG_MusicXMLImport::kMaxMeasures);
    mReport.CountDropped(BG_Format("beyond the %u measures a score holds", BG_MusicXMLImport::kMaxMeasures),
                         limit.mDropped);
    if (limit.mDropped || limit.mCut)
        mReport.mNotices.push_back(BG_Format("the song is longer than %u measures: %u notes after them are left "
                                             "out, %u cut at the end",
                                             BG_MusicXMLImport::kMaxMeasures, limit.mDropped, limit.mCut));
    // The score ends with the last measure written, rests and all.
    const i64 written = (i64(std::llround(mLayout.mEnd)) + measure - 1) / measure * measure;
    mList.mEnd = std::max(mList.mEnd, std::min<i64>(written, i64(BG_MusicXMLImport::kMaxMeasures) * measure));
    mReport.mMeasures = u32(mList.mEnd / measure);
    if (mList.KeptNotes() == 0) throw BG_Error(NoNotesText());

    mReport.CountDropped("the same key struck twice at once", BG_EndRestruckKeys(mList));
    ChooseKey();
    const std::string title = mDocument.Title();
    mList.mTitle = mReport.mTitle = BG_FitSongText(mOptions.mTitle ? *mOptions.mTitle
                                                   : title.empty() ? mOptions.mFileTitle
                                                                   : title);
    mList.mAuthor = mReport.mAuthor = BG_FitSongText(mOptions.mAuthor ? *mOptions.mAuthor : mDocument.Composer());
    ReportWhatIsNotHeld();
    mReport.mShownMeasures = mList.mShownMeasures;
    mReport.CountDropped("on the line of another note struck with it", BG_ScoreBuilder::Build(mList, score));
    mReport.mNotesKept = mList.KeptNotes();
    return mReport;
}

void ScoreImport::ReadParts()
{
    u32 notes = 0;
    for (std::size_t i = 0; i < mDocument.Parts().size(); ++i)
        mParts.push_back(BG_MusicXMLPartReader::Read(mDocument.Parts()[i], u32(i + 1), notes));
    if (mParts.empty()) throw BG_Error("the score has no parts");
    mHands = BG_ChooseHands(mParts, mOptions.mParts);
    for (std::size_t i = 0; i < mParts.size(); ++i) {
        const BG_MusicXMLPart& part = mParts[i];
        mReport.mParts.push_back({part.mId, part.mName, part.mStaves, u32(part.mNotes.size()), mHands.mUses[i]});
        if (mHands.IsUsed(i)) mUsed.push_back(i);
    }
}

// The first time signature of the hands' parts, as the score's meter, its
// beat the written one: 6/8 is six beats of an eighth, as the page shows it.
void ScoreImport::ChooseMeter()
{
    bool fromFile = false;
    for (std::size_t i : mUsed)
        if (mParts[i].mTime) {
            mTime = *mParts[i].mTime;
            fromFile = true;
            break;
        }
    const bool fits = mTime.mBeatType <= 64 && (mTime.mBeatType & (mTime.mBeatType - 1)) == 0 && mTime.mBeats >= 1 &&
                      mTime.mBeats <= 255 && mTime.mBeats * (64 / mTime.mBeatType) >= 2;
    if (!fits) {
        mReport.mNotices.push_back(BG_Format("time signature %u/%u cannot be a measure of the score: 4/4 is used",
                                             mTime.mBeats, mTime.mBeatType));
        mTime = BG_MusicXMLTime();
    }
    BG_ImportMeter& meter = mList.mMeter;
    meter.mBeats = mTime.mBeats;
    meter.mBeat = 64 / mTime.mBeatType;
    meter.mMeasure = i64(meter.mBeats) * meter.mBeat * kThirds;
    mReport.mTimeSignature = BG_Format("%u/%u (%s%u beats of %u units)", mTime.mBeats, mTime.mBeatType,
                                       fromFile ? "" : "none in the file; ", meter.mBeats, meter.mBeat);
}

void ScoreImport::LayOutMeasures()
{
    std::size_t count = 0;
    for (std::size_t i : mUsed) count = std::max(count, mParts[i].mExtents.size());
    const double measure = double(mList.mMeter.mMeasure);
    std::vector<double> lengths(count, 0);
    std::vector<double> meterLengths(count, 0);
    for (std::size_t m = 0; m < count; ++m)
        for (std::size_t i : mUsed) {
            if (m >= mParts[i].mExtents.size()) continue;
            lengths[m] = std::max(lengths[m], mParts[i].mExtents[m]);
            if (meterLengths[m] == 0) meterLengths[m] = mParts[i].mMeterLengths[m];
        }
    // An empty measure lasts as its time signature says.
    for (std::size_t m = 0; m < count; ++m)
        if (lengths[m] < kExact) lengths[m] = meterLengths[m] > 0 ? meterLengths[m] : measure;
    double at = 0;
    for (double length : lengths) {
        mLayout.mStarts.push_back(at);
        at += length;
    }
    if (count > 1 && lengths[0] + kExact < measure) {
        mLayout.mPickupShift = measure - lengths[0];
        mReport.mPickup = BG_Format("the first measure is %g units long: the score's first measure begins with %g "
                                    "units of rest",
                                    lengths[0] / kThirds, mLayout.mPickupShift / kThirds);
    }
    mLayout.mEnd = mLayout.mPickupShift + at;
    u32 offBarLines = 0;
    for (std::size_t m = 1; m < count; ++m) {
        const double start = mLayout.At(u32(m), 0);
        if (std::abs(start - std::round(start / measure) * measure) > kExact) ++offBarLines;
    }
    u32 timeChanges = 0;
    for (std::size_t i : mUsed) timeChanges = std::max(timeChanges, mParts[i].mTimeChanges);
    Notice(timeChanges, "later time signature change", "later time signature changes",
           BG_Format(": the score keeps %u/%u throughout, so later bar lines are the score's own", mTime.mBeats,
                     mTime.mBeatType));
    if (timeChanges == 0)
        Notice(offBarLines, "measure begins", "measures begin",
               BG_Format(" off the score's bar lines (a measure shorter or longer than its time signature): the score "
                         "keeps %u/%u bar lines",
                         mTime.mBeats, mTime.mBeatType));
}

// The first tempo of the score, in whichever part it stands.
void ScoreImport::ChooseTempo()
{
    const BG_MusicXMLPart* first = nullptr;
    for (const BG_MusicXMLPart& part : mParts) {
        if (!part.mTempo) continue;
        if (!first || std::make_pair(part.mTempoMeasure, part.mTempoOffset) <
                          std::make_pair(first->mTempoMeasure, first->mTempoOffset))
            first = &part;
    }
    if (first) {
        mReport.mTempo = std::clamp(*first->mTempo, 1.0, 3750.0);
        mReport.mTempoFromFile = true;
        Notice(first->mTempoChanges, "later tempo change", "later tempo changes",
               ": the score keeps the first tempo throughout");
    }
    mReport.mTimeCompression = std::max<u32>(1, u32(std::lround(60000.0 / (mReport.mTempo * 16))));
    mList.mTimeCompression = mReport.mTimeCompression;
}

// The hands' notes at their places in the song, each chain of tied notes
// as one note.
void ScoreImport::CollectNotes()
{
    struct Placed {
        const BG_MusicXMLNote* mNote;
        double mStart, mEnd;
        u32 mHand;
    };
    std::vector<Placed> placed;
    for (std::size_t i : mUsed) {
        const BG_MusicXMLPart& part = mParts[i];
        for (const auto& [reason, count] : part.mNotesLeftOut) mReport.CountDropped(reason, count);
        for (const BG_MusicXMLNote& note : part.mNotes) {
            const int hand = mHands.HandOf(i, note.mStaff);
            if (hand < 0) {
                mReport.CountDropped("on a staff that no hand plays");
                continue;
            }
            placed.push_back({&note, mLayout.At(note.mMeasure, note.mStart), mLayout.At(note.mMeasure, note.mEnd),
                              u32(hand)});
        }
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.mStart < b.mStart; });
    std::map<std::pair<u32, u8>, std::size_t> openTies;  // (hand, pitch): the note that goes on
    for (const Placed& p : placed) {
        const std::pair<u32, u8> key{p.mHand, p.mNote->mPitch};
        auto open = openTies.find(key);
        if (p.mNote->mTieStop && open != openTies.end() &&
            std::abs(mList.mNotes[open->second].mEnd - p.mStart) < kExact) {
            mList.mNotes[open->second].mEnd = p.mEnd;
            if (!p.mNote->mTieStart) openTies.erase(open);
            continue;
        }
        BG_ImportNote note;
        note.mStart = p.mStart;
        note.mEnd = p.mEnd;
        note.mPitch = p.mNote->mPitch;
        note.mHand = p.mHand;
        note.mSpelling = p.mNote->mSpelling;
        note.mStem = p.mNote->mStem;
        mList.mNotes.push_back(note);
        if (p.mNote->mTieStart) openTies[key] = mList.mNotes.size() - 1;
        else if (open != openTies.end()) openTies.erase(open);
    }
}

// Clef changes where a staff's clef turns from the hand's own (treble for
// the right, bass for the left) to the other and back; octave marks as
// pairs, one open at a time on a staff, closed at the end when left open.
void ScoreImport::CollectMarks()
{
    for (std::size_t i : mUsed) {
        const BG_MusicXMLPart& part = mParts[i];
        for (u32 staff = 1; staff <= part.mStaves; ++staff) {
            const int hand = mHands.HandOf(i, staff);
            if (hand < 0) continue;
            std::vector<std::pair<double, BG_MusicXMLMark::Kind>> marks;
            for (const BG_MusicXMLMark& mark : part.mMarks) {
                if (mark.mStaff != staff) continue;
                // What stands at the very start stands before a pickup's rest.
                const bool atStart = mark.mMeasure == 0 && mark.mOffset < kExact;
                marks.push_back({atStart ? 0 : mLayout.At(mark.mMeasure, mark.mOffset), mark.mKind});
            }
            std::stable_sort(marks.begin(), marks.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            bool switched = false;
            bool octaveOpen = false;
            for (const auto& [position, kind] : marks) {
                const i64 at = i64(std::llround(position));
                if (kind == BG_MusicXMLMark::kTrebleClef || kind == BG_MusicXMLMark::kBassClef) {
                    const bool other = (kind == BG_MusicXMLMark::kBassClef) != (hand == int(kLeftHand));
                    if (other != switched) mList.mMarks.push_back({at, u32(hand), BG_ImportMark::kClefChange});
                    switched = other;
                } else if (kind == BG_MusicXMLMark::kOctaveEnd) {
                    if (octaveOpen) mList.mMarks.push_back({at, u32(hand), BG_ImportMark::kOctaveEnd});
                    octaveOpen = false;
                } else if (!octaveOpen) {
                    mList.mMarks.push_back({at, u32(hand),
                                            kind == BG_MusicXMLMark::kOctaveUp ? BG_ImportMark::kOctaveUp
                                                                               : BG_ImportMark::kOctaveDown});
                    octaveOpen = true;
                }
            }
            if (octaveOpen)
                mList.mMarks.push_back({i64(std::llround(mLayout.mEnd)), u32(hand), BG_ImportMark::kOctaveEnd});
        }
    }
}

// A page of the score shows two lines of the level with two pages: as many
// measures as two lines of the printed page, where the file has its line
// breaks (the most common length of a line); else four, as our own songs.
void ScoreImport::ChooseShownMeasures()
{
    mList.mShownMeasures = 4;
    if (mUsed.empty()) return;
    const BG_MusicXMLPart& part = mParts[mUsed.front()];
    std::map<u32, u32> lines;  // measures a line: lines
    u32 start = 0;
    for (u32 next : part.mSystemStarts) {
        if (next > start) ++lines[next - start];
        start = next;
    }
    if (lines.empty()) return;
    const auto common = std::max_element(lines.begin(), lines.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    mReport.mMeasuresASystem = common->first;
    mList.mShownMeasures = 2 * std::clamp<u32>(common->first, 1, 6);
}

void ScoreImport::ChooseKey()
{
    for (std::size_t i : mUsed) {
        const BG_MusicXMLPart& part = mParts[i];
        if (!part.mFifths) continue;
        mList.mSharps = *part.mFifths;
        mReport.mKey = BG_KeySignatureText(mList.mSharps) + " (" + BG_KeyName(mList.mSharps, part.mMinor) +
                       "), from the file";
        Notice(part.mKeyChanges, "later key signature change", "later key signature changes",
               ": the score keeps the first key (the notes keep their spelling)");
        return;
    }
    // A page without a key signature shows none; the key the notes suggest
    // is only named.
    mList.mSharps = 0;
    mReport.mKey = "no key signature in the file, none shown (the notes suggest " + BG_EstimateKey(mList.mNotes).mName +
                   ")";
}

void ScoreImport::ReportWhatIsNotHeld()
{
    u32 voiced = 0, tuplets = 0, cClefs = 0, wideOctaves = 0;
    for (std::size_t i : mUsed) {
        const BG_MusicXMLPart& part = mParts[i];
        for (const auto& [what, count] : part.mNotShown) mReport.mNotShown[what] += count;
        // Every part repeats at the same bar lines: counted once.
        mReport.mRepeats = std::max(mReport.mRepeats, part.mRepeats);
        mReport.mVoltas = std::max(mReport.mVoltas, part.mVoltas);
        voiced += part.mVoicedMeasures;
        tuplets += part.mOtherTuplets;
        cClefs += part.mCClefs;
        wideOctaves += part.mWideOctaveMarks;
    }
    Notice(voiced, "measure", "measures",
           " with more than one voice on a staff: the voices are merged into one hand's chords");
    Notice(tuplets, "note", "notes",
           " in tuplets other than triplets: written in the plain note values of their lengths");
    Notice(cClefs, "C clef", "C clefs", ": shown as the treble or the bass clef");
    Notice(wideOctaves, "two-octave mark", "two-octave marks",
           ": shown as one octave, the notes an octave off the page");
}

std::string ScoreImport::NoNotesText() const
{
    std::string text = "The MusicXML file has no notes to import";
    for (const BG_MusicXMLImportReport::Part& part : mReport.mParts)
        if (part.mUse.rfind("left out", 0) == 0)
            text += BG_Format("\n part \"%s\": %u notes, %s", part.mName.c_str(), part.mNotes, part.mUse.c_str());
    for (const auto& [reason, count] : mReport.mNotesDropped)
        text += BG_Format("\n %u left out: %s", count, reason.c_str());
    return text;
}

}  // namespace

void BG_MusicXMLImportOptions::SetParts(const std::string& text)
{
    mParts = BG_ParseNumberList(text, "--parts", "part");
}

BG_MusicXMLImportReport BG_MusicXMLImport::Import(const BG_MusicXMLDocument& document,
                                                  const BG_MusicXMLImportOptions& options, BG_StaffObjectArray& score)
{
    try {
        return ScoreImport(document, options).Run(score);
    } catch (...) {
        score.Clear();
        throw;
    }
}

BG_MusicXMLImportReport BG_MusicXMLImport::ImportBytes(std::string_view bytes, const BG_MusicXMLImportOptions& options,
                                                       BG_StaffObjectArray& score)
{
    BG_MusicXMLDocument document;
    document.Parse(bytes);
    return Import(document, options, score);
}

BG_MusicXMLImportReport BG_MusicXMLImport::ImportFile(const std::string& fileName, BG_MusicXMLImportOptions options,
                                                      BG_StaffObjectArray& score)
{
    if (options.mFileTitle.empty()) options.mFileTitle = BG_MIDIImport::FileTitleOf(fileName);
    try {
        BG_MusicXMLDocument document;
        document.ParseFile(fileName);
        return Import(document, options, score);
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error import MusicXML file %s:\n %s", fileName.c_str(), error.c_str()));
    }
}

void BG_MusicXMLImport::ReadDescription(const std::string& fileName, std::string& title, std::string& author)
{
    BG_MusicXMLDocument document;
    try {
        document.ParseFile(fileName);
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error read MusicXML file %s:\n %s", fileName.c_str(), error.c_str()));
    }
    title = document.Title();
    title = BG_FitSongText(title.empty() ? BG_MIDIImport::FileTitleOf(fileName) : title);
    author = BG_FitSongText(document.Composer());
}

bool BG_MusicXMLImport::IsMusicXMLFileName(const std::string& fileName)
{
    const std::string::size_type dot = fileName.rfind('.');
    if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos) return false;
    std::string extension = fileName.substr(dot + 1);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == "musicxml" || extension == "mxl" || extension == "xml";
}
