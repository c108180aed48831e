// Every shipped song written as a MusicXML score (as a notation program
// would write it: two staves, voices, ties at bar lines) and imported back
// gives the same notes, hands, meter, key, tempo, names and measures a page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/Error.h"
#include "midi/SoundingNotes.h"
#include "midi/musicxml/MusicXMLImport.h"
#include "midi/musicxml/MusicXMLWriter.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

// The spelling of each black key, in the order of the sounding notes.
std::string Flats(const BG_StaffObjectArray& score)
{
    std::string flats;
    for (const SoundingNote& note : SoundingNotes(score))
        if (BG_Note::IsBlackKey(note.mPitch)) flats += note.mFlat ? 'b' : '#';
    return flats;
}

TEST(MusicXMLRoundTrip, EveryShippedSongComesBackAsItWas)
{
    const char* root = std::getenv("CLAVORUNE_SOURCE_DIR");
    if (!root) GTEST_SKIP() << "CLAVORUNE_SOURCE_DIR is not set (run the tests through ctest)";
    int songs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(root) + "/data/songs")) {
        if (entry.path().extension() != ".msc") continue;
        SCOPED_TRACE(entry.path().string());
        ++songs;
        try {
            BG_StaffObjectArray original;
            BG_TextStaffObjectFile().Read(entry.path().string(), original);
            original.Rebuild();
            original.ArrangeObjects();
            BG_StaffObjectArray imported;
            BG_MusicXMLImport::ImportBytes(ScoreAsMusicXML(original), {}, imported);
            EXPECT_EQ(SoundingText(imported), SoundingText(original));
            EXPECT_EQ(Flats(imported), Flats(original));
            EXPECT_EQ(imported.mTaktBitNumber, original.mTaktBitNumber);
            EXPECT_EQ(imported.mBitDuration, original.mBitDuration);
            EXPECT_EQ(imported.mKeyAlterations, original.mKeyAlterations);
            EXPECT_EQ(imported.mFlats, original.mKeyAlterations ? original.mFlats : imported.mFlats);
            EXPECT_EQ(imported.mTimeCompression, original.mTimeCompression);
            EXPECT_EQ(imported.mShowTactNumber, original.mShowTactNumber);
            EXPECT_EQ(imported.mTitle, original.mTitle);
            EXPECT_EQ(imported.mAuthor, original.mAuthor);
        } catch (const BG_Error& error) {
            ADD_FAILURE() << error.c_str();
        }
    }
    EXPECT_GE(songs, 30);
}

}  // namespace
