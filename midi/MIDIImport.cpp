#include "midi/MIDIImport.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "base/Error.h"
#include "base/Format.h"
#include "midi/MIDIFileReader.h"
#include "midi/import/HandAssigner.h"
#include "midi/import/KeyEstimator.h"
#include "midi/import/MIDIMaps.h"
#include "midi/import/MIDIParts.h"
#include "midi/import/MeasureLimit.h"
#include "midi/import/NoteList.h"
#include "midi/import/OverlapTrimmer.h"
#include "midi/import/Quantiser.h"
#include "midi/import/ScoreBuilder.h"
#include "score/StaffObjectArray.h"

namespace {

std::string NoNotesText(const BG_MIDIImportReport& report)
{
    std::string text = "The MIDI file has no notes to import";
    for (const auto& [reason, count] : report.mNotesDropped)
        text += BG_Format("\n %u left out: %s", count, reason.c_str());
    return text;
}

// The key signature of the file, else one estimated from the notes.
void ChooseKey(const BG_MIDISequence& sequence, BG_NoteList& list, BG_MIDIImportReport& report)
{
    if (!sequence.mKeySignatures.empty()) {
        const BG_MIDIKeySignature& key = sequence.mKeySignatures.front();
        list.mSharps = key.mSharps;
        report.mKey = BG_KeySignatureText(key.mSharps) + " (" + BG_KeyName(key.mSharps, key.mMinor) + "), from the file";
    } else {
        const BG_ImportKey key = BG_EstimateKey(list.mNotes);
        list.mSharps = key.mSharps;
        report.mKey = BG_KeySignatureText(key.mSharps) + " (" + key.mName + "), estimated from the notes";
    }
}

}  // namespace

BG_MIDIImportReport BG_MIDIImport::Import(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options,
                                          BG_StaffObjectArray& score)
{
    BG_MIDIImportReport report;
    report.mFormat = sequence.mFormat;
    report.mDivision = sequence.mDivision;
    report.mTrackCount = static_cast<u32>(sequence.mTracks.size());
    BG_NoteList list;
    list.mMeter = BG_ReadMIDIMaps(sequence, report);
    list.mTimeCompression = report.mTimeCompression;
    for (const BG_MIDITrack& track : sequence.mTracks) {
        report.mStrayNoteOffs += track.mStrayNoteOffs;
        report.mUnendedNotes += track.mUnendedNotes;
    }
    const std::vector<BG_MIDIPart> parts = BG_CollectParts(sequence, options, report);
    list.mNotes = BG_HandAssigner::Assign(parts, sequence.mDivision, options, report);
    if (list.mNotes.empty()) throw BG_Error(NoNotesText(report));

    BG_Quantiser::Quantise(list, report.mGrid);
    const BG_MeasureLimit limit = BG_LimitMeasures(list, kMaxMeasures);
    report.CountDropped(BG_Format("beyond the %u measures a score holds", kMaxMeasures), limit.mDropped);
    if (limit.mDropped || limit.mCut)
        report.mNotices.push_back(BG_Format("the song is longer than %u measures: %u notes after them are left "
                                            "out, %u cut at the end",
                                            kMaxMeasures, limit.mDropped, limit.mCut));
    report.mMeasures = static_cast<u32>(list.mEnd / list.mMeter.mMeasure);
    if (list.KeptNotes() == 0) throw BG_Error(NoNotesText(report));

    report.CountDropped("the same key struck twice at once", BG_TrimOverlaps(list));
    ChooseKey(sequence, list, report);
    list.mTitle = report.mTitle = TitleOf(sequence, options);
    list.mAuthor = report.mAuthor = AuthorOf(sequence, options);
    const u32 withoutALine = BG_ScoreBuilder::Build(list, score);
    report.CountDropped("on the line of another note struck with it", withoutALine);
    report.mNotesKept = list.KeptNotes() - withoutALine;
    return report;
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
    return BG_FitSongText(options.mAuthor ? *options.mAuthor : sequence.mCopyright);
}

std::string BG_MIDIImport::TitleOf(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options)
{
    if (options.mTitle) return BG_FitSongText(*options.mTitle);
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
    return BG_FitSongText(title.empty() ? options.mFileTitle : title);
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
    auto endsWith = [&](std::string_view suffix) {
        return fileName.size() > suffix.size() &&
               std::equal(suffix.begin(), suffix.end(), fileName.end() - long(suffix.size()), [](char s, char c) {
                   return s == std::tolower(static_cast<unsigned char>(c));
               });
    };
    return endsWith(".mid") || endsWith(".midi");
}
