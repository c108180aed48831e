#include "midi/musicxml/MusicXMLImportReport.h"

#include <algorithm>

#include "base/Format.h"

void BG_MusicXMLImportReport::CountDropped(const std::string& reason, u32 count)
{
    if (count) mNotesDropped[reason] += count;
}

namespace {

// "3 grace notes", "1 grace note": the counted word before any remark in
// brackets loses its plural s.
std::string Counted(u32 count, std::string what)
{
    if (count == 1) {
        const std::size_t end = std::min(what.find(" ("), what.size());
        if (end > 0 && what[end - 1] == 's') what.erase(end - 1, 1);
    }
    return BG_Format("%u %s", count, what.c_str());
}

}  // namespace

void BG_MusicXMLImportReport::Print(std::ostream& out) const
{
    out << "MusicXML " << mKind << (mVersion.empty() ? "" : " " + mVersion) << ", " << mParts.size()
        << (mParts.size() == 1 ? " part\n" : " parts\n");
    for (std::size_t i = 0; i < mParts.size(); ++i) {
        const Part& part = mParts[i];
        out << "part " << i + 1 << " (" << part.mId << ")";
        if (!part.mName.empty()) out << " \"" << part.mName << "\"";
        out << ": " << part.mStaves << (part.mStaves == 1 ? " staff, " : " staves, ") << part.mNotes
            << (part.mNotes == 1 ? " note, " : " notes, ") << part.mUse << "\n";
    }
    out << BG_Format("tempo: %.1f quarter notes per minute (%s), %u ms per unit\n", mTempo,
                     mTempoFromFile ? "from the file" : "none in the file", mTimeCompression);
    out << "time signature: " << mTimeSignature << "\n";
    out << "key: " << mKey << "\n";
    if (!mPickup.empty()) out << "pickup: " << mPickup << "\n";
    out << "page: " << mShownMeasures << " measures";
    if (mMeasuresASystem) out << " (the file's page has " << mMeasuresASystem << " a line)";
    out << "\n";
    out << "notes: " << mNotesKept << " kept";
    for (const auto& [reason, count] : mNotesDropped) out << ", " << count << " left out (" << reason << ")";
    out << "\n";
    out << "not in the score:";
    const char* separator = " ";
    for (const auto& [what, count] : mNotShown) {
        out << separator << Counted(count, what);
        separator = ", ";
    }
    if (mRepeats || mVoltas) {
        out << separator << Counted(mRepeats, "repeats") << " and " << Counted(mVoltas, "voltas")
            << " (the music is played once, as written)";
        separator = ", ";
    }
    out << (*separator == ' ' ? " nothing\n" : "\n");
    out << "measures: " << mMeasures << "\n";
    out << "title: " << mTitle << "\n";
    out << "author: " << mAuthor << "\n";
    for (const std::string& notice : mNotices) out << "cannot hold: " << notice << "\n";
}
