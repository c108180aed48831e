// Every song we can export, exported as a MIDI file and imported back,
// gives the same notes (pitch, onset, length, hand), tempo, meter and key.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Error.h"
#include "midi/MIDIFile.h"
#include "midi/MIDIImport.h"
#include "midi/SoundingNotes.h"
#include "common/TempFolder.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

void ExpectSameSong(const std::function<void(BG_StaffObjectArray&)>& load);

void ExpectRoundTrip(const std::string& name, const std::function<void(BG_StaffObjectArray&)>& load)
{
    SCOPED_TRACE(name);
    try {
        ExpectSameSong(load);
    } catch (const BG_Error& error) {
        ADD_FAILURE() << error.c_str();
    }
}

void ExpectSameSong(const std::function<void(BG_StaffObjectArray&)>& load)
{
    BG_StaffObjectArray original;
    load(original);
    original.Rebuild();
    original.ArrangeObjects();
    TempFolder folder;
    const std::string path = folder.Path("song.mid");
    BG_MIDIFile().WriteScore(path, original);
    BG_StaffObjectArray imported;
    BG_MIDIImport::ImportFile(path, {}, imported);
    EXPECT_EQ(SoundingText(imported), SoundingText(original));
    EXPECT_EQ(imported.mTimeCompression, original.mTimeCompression);
    EXPECT_EQ(imported.mTaktBitNumber, original.mTaktBitNumber);
    EXPECT_EQ(imported.mBitDuration, original.mBitDuration);
    EXPECT_EQ(imported.mKeyAlterations, original.mKeyAlterations);
    EXPECT_EQ(imported.mFlats, original.mFlats);
    EXPECT_EQ(imported.mTitle, original.mTitle);
    EXPECT_EQ(imported.mAuthor, original.mAuthor);
}

void ExpectTextRoundTrip(const std::string& name, const std::string& text)
{
    ExpectRoundTrip(name, [&](BG_StaffObjectArray& score) { BG_TextStaffObjectFile().ReadText(name, text, score); });
}

TEST(MIDIRoundTrip, ShippedSongs)
{
    const char* root = getenv("CLAVORUNE_SOURCE_DIR");
    if (!root) GTEST_SKIP() << "CLAVORUNE_SOURCE_DIR is not set (run the tests through ctest)";
    int songs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(root) + "/data/songs")) {
        if (entry.path().extension() != ".msc") continue;
        ExpectRoundTrip(entry.path().string(), [&](BG_StaffObjectArray& score) {
            BG_TextStaffObjectFile().Read(entry.path().string(), score);
        });
        ++songs;
    }
    EXPECT_GE(songs, 1);  // at least the built-in song
}

TEST(MIDIRoundTrip, TiesTripletsChordsRestsClefsAndMeters)
{
    ExpectTextRoundTrip("ties", "TITLE Ties\nAUTHOR Us\nTEMPO 90\nKEY 3 FLATS\n"
                                "NOTE 63) 0 48 16\nNOTE 63} 0 64 64\nNOTE 63] 0 8 128\n"  // over two bar lines
                                "CHORD 39+46) 1 32 32\nCHORD 39+46] 1 24 64\nREST LEFT 8 88\n"
                                "NOTE -70 0 4 136\nNOTE 68 2 12 140\n");
    ExpectTextRoundTrip("triplets", "TITLE Triplets\nTEMPO 100\n"
                                    "TRIPLET RIGHT UP 3 24 47 ARC 16 0\n"
                                    "NOTE 72 0 8 0\nNOTE 74 0 8 8\nNOTE 76 0 8 16\nTRIPLET_END RIGHT\n"
                                    "NOTE 77 0 16 16\n"
                                    "TRIPLET RIGHT UP 3 48 47 ARC 32 32\n"
                                    "CHORD 72+76 0 16 0\nNOTE 74 0 16 16\nNOTE 72 0 16 32\nTRIPLET_END RIGHT\n"
                                    "TRIPLET LEFT UP 3 12 30 8 0\n"
                                    "NOTE 48 1 4 0\nNOTE 52 1 4 4\nNOTE 55 1 4 8\nTRIPLET_END LEFT\n"
                                    "NOTE 43 1 48 8\nREST LEFT 8 56\n");
    ExpectTextRoundTrip("clefs and octave marks", "TITLE Clefs\nAUTHOR Us\nTEMPO 72\nKEY 4 SHARPS\n"
                                                  "CLEF LEFT 0\nNOTE 61 3 16 0\nNOTE 56 3 16 16\nCLEF LEFT 32\n"
                                                  "NOTE 44 1 32 32\nOCTAVE RIGHT UP 0\nNOTE 88 2 32 0\n"
                                                  "NOTE 85 2 32 32\nOCTAVE_END RIGHT 64\nREST RIGHT 64 64\n"
                                                  "NOTE 37 1 64 64\n");
    ExpectTextRoundTrip("six-eight", "TITLE Six\nBEATS_PER_MEASURE 2\nBEAT 24\nTEMPO 60\nKEY 2 SHARPS\n"
                                     "NOTE 66 0 24 0\nNOTE 69 0 8 24\nNOTE 71 0 16 32\nNOTE 74 0 48 48\n"
                                     "CHORD 50+57 1 48 0\nCHORD 50+54+57 1 48 48\n");
    ExpectTextRoundTrip("three-eight", "TITLE Three\nBEATS_PER_MEASURE 3\nBEAT 8\nTEMPO 150\n"
                                       "NOTE 60 0 8 0\nNOTE 62 0 16 8\nNOTE 64 0 24 24\n");
    ExpectTextRoundTrip("right hand only", "TITLE Solo\nNOTE 55 0 16 0\nNOTE 52 0 16 16\nNOTE 48 0 32 32\n");
}

}  // namespace
