#include "midi/import/MIDIImportReport.h"

#include "base/Format.h"

void BG_MIDIImportReport::CountDropped(const std::string& reason, u32 count)
{
    if (count) mNotesDropped[reason] += count;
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
