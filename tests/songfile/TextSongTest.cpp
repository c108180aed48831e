// Text records of the staff objects and whole text songs.
#include <gtest/gtest.h>

#include "score/KeySwitchObject.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/ErrorOf.h"
#include "songfile/SongBytes.h"
#include "songfile/SongPrinter.h"
#include "common/TempFolder.h"
#include "songfile/TextStaffObjectFile.h"

#include <sstream>

namespace {

struct Text : BG_TextStaffObjectFile {
    explicit Text(const std::string& text) { OpenForReadingText("mem", text); }
};

std::string ReadError(const std::string& text)
{
    BG_StaffObjectArray score;
    BG_TextStaffObjectFile file;
    return ErrorOf([&] { file.ReadText("s.msc", text, score); });
}

std::string Printed(const BG_StaffObjectArray& score)
{
    std::ostringstream out;
    BG_PrintSong(score, out);
    return out.str();
}

TEST(TextRecords, NoteSignsAndTieMarks)
{
    Text text("-61(A 61 ( 60+64+67 62-63");
    BG_MusicNote flat;
    flat.TextRead(text);
    EXPECT_EQ(flat.mNote, 61u);
    EXPECT_EQ(flat.mFlat, 1u);
    EXPECT_EQ(flat.Line(), 36u);
    EXPECT_EQ(flat.mTie, 1u);
    EXPECT_EQ(flat.mTieUp, 1u);
    EXPECT_EQ(flat.mTieEnd, 0u);
    EXPECT_EQ(flat.mAlwaysAccidental, 1u);

    BG_MusicNote sharp;
    sharp.TextRead(text);  // "61 (": the bracket after a blank is no tie
    EXPECT_EQ(sharp.mFlat, 0u);
    EXPECT_EQ(sharp.Line(), 35u);
    EXPECT_EQ(sharp.mTie, 0u);
    EXPECT_EQ(ErrorOf([&] { BG_MusicNote next; next.TextRead(text); }), "Error to read a note pitch");
}

TEST(TextRecords, TieMarkTable)
{
    struct Case {
        const char* text;
        u32 tie, tieUp, tieEnd;
    } cases[] = {
        {"60)", 1, 0, 0}, {"60(", 1, 1, 0}, {"60}", 1, 0, 1}, {"60{", 1, 1, 1},
        {"60]", 0, 0, 1}, {"60[", 0, 1, 1}, {"60", 0, 0, 0},
    };
    for (const Case& c : cases) {
        Text text(c.text);
        BG_MusicNote note;
        note.TextRead(text);
        EXPECT_EQ(note.mTie, c.tie) << c.text;
        EXPECT_EQ(note.mTieUp, c.tieUp) << c.text;
        EXPECT_EQ(note.mTieEnd, c.tieEnd) << c.text;
    }
    Text flags("60)ASW");
    BG_MusicNote note;
    note.TextRead(flags);
    EXPECT_EQ(note.mAlwaysAccidental + note.mToggleShift + note.mWideAccidental, 3u);
}

TEST(TextRecords, ChordNotesHandCodesAndLinkTypes)
{
    Text text("60+64+67 0 16 32\n60-63 7 8 0 LINK_TYPE 4 8 CHANGE_LINK_LENGTH\n60 3 4 0\n");
    BG_MusicNoteAccord major;
    major.TextRead(text);
    ASSERT_EQ(major.Notes().size(), 3u);
    EXPECT_EQ(major.LowestNote()->mNote, 60u);
    EXPECT_EQ(major.HighestNote()->mNote, 67u);
    EXPECT_EQ(major.mLeft, 0u);
    EXPECT_EQ(major.mUp, 1u);
    EXPECT_EQ(major.mDuration, 16u);
    EXPECT_EQ(major.mLocation, 32u);
    EXPECT_EQ(major.mLinkTypesSet, 1u);
    EXPECT_EQ(major.mInitialLinkType, 16u);
    EXPECT_EQ(major.mLinkLine, 0xFFFFFFFFu);  // a text chord never has a beam

    BG_MusicNoteAccord minor;  // hand code 7: right hand, stems down
    minor.TextRead(text);
    EXPECT_EQ(minor.HighestNote()->mNote, 63u);
    EXPECT_EQ(minor.HighestNote()->mFlat, 1u);
    EXPECT_EQ(minor.mLeft, 0u);
    EXPECT_EQ(minor.mUp, 0u);
    EXPECT_EQ(minor.mInitialLinkType, 4u);
    EXPECT_EQ(minor.mFinalLinkType, 8u);
    EXPECT_EQ(minor.mChangeLinkLength, 1u);

    BG_MusicNoteAccord leftUp;
    leftUp.TextRead(text);
    EXPECT_EQ(leftUp.mLeft, 1u);
    EXPECT_EQ(leftUp.mUp, 1u);
}

TEST(TextRecords, RecordFailures)
{
    struct Case {
        const char* text;
        std::function<void(BG_TextStaffObjectFile&)> read;
        std::string error;
    } cases[] = {
        {"60 0 5 0", [](auto& f) { BG_MusicNoteAccord().TextRead(f); }, "Uknown accord duratin = 5"},
        {"128 0 16 0", [](auto& f) { BG_MusicNoteAccord().TextRead(f); }, "BG_Note::SetNote:/nNote is more than 127"},
        {"-99999999999 0 16 0", [](auto& f) { BG_MusicNoteAccord().TextRead(f); }, "BG_Note::SetNote:/nNote is more than 127"},
        {"60+61 0 16 0", [](auto& f) { BG_MusicNoteAccord().TextRead(f); },
         "BG_MusicNoteAccord::AddNote: note with the same line already exists"},
        {"60 x", [](auto& f) { BG_MusicNoteAccord().TextRead(f); }, "Error to read left up of accord"},
        {"60 0 -16 0", [](auto& f) { BG_MusicNoteAccord().TextRead(f); }, "Error to read duration of accord"},
        {"60 0 16 4294967296", [](auto& f) { BG_MusicNoteAccord().TextRead(f); }, "Error to read location of accord"},
        {"60 0 16 0 LINK_TYPE 8", [](auto& f) { BG_MusicNoteAccord().TextRead(f); },
         "Error to read final_link_type of accord"},
        {"60 0 16 0 LINK_TYPE 256 8", [](auto& f) { BG_MusicNoteAccord().TextRead(f); },
         "Accord link type 256 is more than 255"},
        {"LEFT LINE 129 16 0", [](auto& f) { BG_PauseObject().TextRead(f); }, "Pause line is more than 128"},
        {"LEFT 0 0", [](auto& f) { BG_PauseObject().TextRead(f); }, "BG_MusicNote::SetDuration: duration is 0"},
        {"UP 16 0", [](auto& f) { BG_PauseObject().TextRead(f); }, "After  must be LEFT or RIGHT lexeme, not UP"},
        {"LEFT", [](auto& f) { BG_KeySwitchObject().TextRead(f); }, "Error to read key switch location"},
        {"LEFT SIDEWAYS 0", [](auto& f) { BG_OctaveObject o; o.SetInOctave(1); o.TextRead(f); },
         "After LEFT must be UP or DOWN lexeme, not SIDEWAYS"},
        {"LEFT UP 0 24 30 ARC 16 0", [](auto& f) { BG_TriolObject().TextRead(f); },
         "BG_TriolObject::SetNoteNumber:\nNo note in triol"},
        {"LEFT UP 3 24 30 BOW 16 0", [](auto& f) { BG_TriolObject().TextRead(f); },
         "After draw line must be only ARC lexeme"},
        {"LEFT UP 3 24 256 16 0", [](auto& f) { BG_TriolObject().TextRead(f); }, "Triol draw line 256 is more than 255"},
    };
    for (const Case& c : cases) {
        Text text(c.text);
        EXPECT_EQ(ErrorOf([&] { c.read(text); }), c.error) << c.text;
    }
}

TEST(TextRecords, RestsClefChangesOctaveMarksAndTriplets)
{
    Text text("RIGHT 16 0 LEFT LINE 128 8 4 LEFT 64 RIGHT DOWN 32 LEFT 48 LEFT UP 3 24 30 ARC 16 64 RIGHT DOWN 3 24 40 16 0 HIDE");
    BG_PauseObject rest;
    rest.TextRead(text);
    EXPECT_EQ(rest.mLeft, 0u);
    EXPECT_EQ(rest.mLine, 255);
    EXPECT_EQ(rest.mDuration, 16u);
    BG_PauseObject placed;
    placed.TextRead(text);
    EXPECT_EQ(placed.mLeft, 1u);
    EXPECT_EQ(placed.Line(), 128u);
    BG_KeySwitchObject clef;
    clef.TextRead(text);
    EXPECT_EQ(clef.mLeft, 1u);
    EXPECT_EQ(clef.mLocation, 64u);
    BG_OctaveObject begin;
    begin.SetInOctave(1);
    begin.TextRead(text);
    EXPECT_EQ(begin.mUp + begin.mOctaveUp, 0u);
    EXPECT_EQ(begin.mLocation, 32u);
    BG_OctaveObject end;  // an end has no direction
    end.TextRead(text);
    EXPECT_EQ(end.mLocation, 48u);
    BG_TriolObject triol;
    triol.TextRead(text);
    EXPECT_EQ(triol.mLeft, 1u);
    EXPECT_EQ(triol.mUp, 1u);
    EXPECT_EQ(triol.mNoteNumber, 3u);
    EXPECT_EQ(triol.mInnerDuration, 24u);
    EXPECT_EQ(triol.mDrawLine, 30u);
    EXPECT_EQ(triol.mArc, 1u);
    EXPECT_EQ(triol.mDuration, 16u);
    EXPECT_EQ(triol.mLocation, 64u);
    EXPECT_EQ(triol.mEnd, 0u);
    BG_TriolObject hidden;
    hidden.TextRead(text);
    EXPECT_EQ(hidden.mArc, 0u);
    EXPECT_EQ(hidden.mHide, 1u);
}

const char* const kSmallSong =
    "# a small song\n"
    "TITLE Small\n"
    "AUTHOR Us\n"
    "BEATS_PER_MEASURE 3\n"
    "TEMPO 100\n"
    "KEY 2 FLATS\n"
    "NOTE 60 0 16 0\n"
    "CHORD 48+55 1 48 0   # a dotted half\n"
    "TRIPLET RIGHT UP 3 24 47 ARC 16 16\n"
    "NOTE 62 0 8 0\n"
    "NOTE 64 0 8 8\n"
    "NOTE 65) 0 8 16\n"
    "TRIPLET_END RIGHT\n"
    "NOTE 65] 0 16 32\n"
    "CLEF LEFT 48\n"
    "OCTAVE RIGHT UP 48\n"
    "NOTE 72 0 48 48\n"
    "OCTAVE_END RIGHT 95\n"
    "REST LEFT 48 48\n";

TEST(TextSong, ReadsHeaderAndRecordsAndPreparesForPlay)
{
    BG_StaffObjectArray score;
    BG_TextStaffObjectFile file;
    file.ReadText("s.msc", kSmallSong, score);
    EXPECT_EQ(score.mTitle, "Small");
    EXPECT_EQ(score.mAuthor, "Us");
    EXPECT_EQ(score.mTaktBitNumber, 3u);
    EXPECT_EQ(score.mKeyAlterations, 2u);
    EXPECT_EQ(score.mFlats, 1u);
    EXPECT_EQ(score.Count(), 13u);
    score.Rebuild();
    score.ArrangeObjects();
    EXPECT_EQ(score.mTactCount, 2u);
    // The triplet's end takes the beginning's numbers.
    std::vector<const BG_TriolObject*> triols;
    for (const BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(score))
        if (object->mType == kTriolType) triols.push_back(static_cast<const BG_TriolObject*>(object));
    ASSERT_EQ(triols.size(), 2u);
    EXPECT_EQ(triols[1]->mEnd, 1u);
    EXPECT_EQ(triols[1]->mLocation, 16u);
    EXPECT_EQ(triols[1]->mInnerDuration, 24u);
}

TEST(TextSong, ConvertsToBinaryAndPrintsBackAsTheSameSong)
{
    TempFolder folder;
    BG_StaffObjectArray score;
    BG_TextStaffObjectFile text;
    text.ReadText("s.msc", kSmallSong, score);
    BG_BinStaffObjectFile binary;
    binary.Write(folder.Path("s.kvs"), score);
    BG_StaffObjectArray back;
    binary.Read(folder.Path("s.kvs"), back);
    binary.Write(folder.Path("again.kvs"), back);
    EXPECT_EQ(TempFolder::Read(folder.Path("again.kvs")), TempFolder::Read(folder.Path("s.kvs")));
    // The binary song holds the tempo its 37 ms per unit play: 101 for TEMPO 100.
    EXPECT_EQ(back.mTimeCompression, score.mTimeCompression);
    std::string printed = Printed(back);
    std::string written = Printed(score);
    ASSERT_NE(written.find("TEMPO 100\n"), std::string::npos) << written;
    EXPECT_EQ(printed, written.replace(written.find("TEMPO 100\n"), 10, "TEMPO 101\n"));
    // The printed form is a text song that reads as the same song.
    BG_StaffObjectArray again;
    text.ReadText("p.msc", printed, again);
    EXPECT_EQ(Printed(again), printed);
    EXPECT_NE(printed.find("TRIPLET RIGHT UP 3 24 47 ARC 16 16\nNOTE 62 0 8 0\n"), std::string::npos) << printed;
}

TEST(TextSong, PrintsTheTempoAsWrittenWhileItsTimePerUnitStands)
{
    struct Case {
        u32 beat;
        u32 tempo;
        u32 msPerUnit;  // what the song stores
        u32 plays;      // the tempo those milliseconds play
    };
    const Case cases[] = {
        {16, 90, 41, 91}, {16, 100, 37, 101}, {16, 120, 31, 120}, {16, 60, 62, 60},
        {8, 132, 56, 133}, {16, 5000, 1, 3750},
    };
    for (const Case& c : cases) {
        const std::string tempo = "TEMPO " + std::to_string(c.tempo) + "\n";
        BG_StaffObjectArray score;
        BG_TextStaffObjectFile file;
        file.ReadText("s.msc", "BEAT " + std::to_string(c.beat) + "\n" + tempo + "NOTE 60 0 16 0\n", score);
        EXPECT_EQ(score.mTimeCompression, c.msPerUnit) << tempo;
        EXPECT_EQ(score.BitsPerMinute(), c.plays) << tempo;
        EXPECT_NE(Printed(score).find(tempo), std::string::npos) << Printed(score);
        // Another time per unit (a practice speed) plays another tempo.
        score.SetTimeCompression(c.msPerUnit + 1);
        const std::string playing = "TEMPO " + std::to_string(score.BitsPerMinute()) + "\n";
        EXPECT_NE(Printed(score).find(playing), std::string::npos) << Printed(score);
    }
}

TEST(TextSong, WhatTheNotationCannotSayIsPrintedAsAComment)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    std::string bytes = SongBytes()
                            .Header()
                            .Byte(1).Byte(2).Byte(0x01).Byte(61).Byte(0x28).Byte(64)  // D flat, E (tie end, shifted)
                            .Byte(0x1C).Byte(45).Byte(8).Byte(4).U32(8).U32(0)        // beamed above the notes (so stems up), last of its beam
                            .mBytes;
    file.ReadBytes("b.kvs", bytes, score);
    std::ostringstream out;
    BG_PrintStaffObject(*score.First(), out);
    EXPECT_EQ(out.str(), "CHORD -61+64]S 0 8 0 LINK_TYPE 8 4  # beam at line 45, last chord of the beam");
}

TEST(TextSong, ErrorsNameTheLineAndTheObjectsReadBefore)
{
    const std::string file = "Error read file s.msc:\n ";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"NOTE 60 0 16 0\r\nNOTE 60 0 5 16\r\n", file + "Error read text after 1 object at line 2:\n Uknown accord duratin = 5"},
        {"NOTE 60 0 16 0 17\n", file + "Error read text after 0 object at line 1:\n Unexpected text after the record: 17"},
        {"NOTES 60 0 16 0\n", file + "Error read text after 0 object at line 1:\n Unknown record NOTES"},
        {"60 0 16 0\n", file + "Error read text after 0 object at line 1:\n A record must begin with a word, not 60 0 16 0"},
        {"NOTE 60 0 16 0\nTEMPO 90\n",
         file + "Error read text after 1 object at line 2:\n Header field TEMPO must come before the first record"},
        {"TRIPLET_END LEFT\n", file + "Error read text after 0 object at line 1:\n End of left triol goes before any triol object"},
        {"TRIPLET LEFT UP 3 24 30 16 0\nTRIPLET LEFT UP 3 24 30 16 16\n",
         file + "Error read text after 1 object at line 2:\n "
                "Inside left triol of 0l location is another triol of 16l location"},
        {"TRIPLET RIGHT UP 3 24 40 16 64\nNOTE 60 0 8 0\n",
         file + "Error read text after 2 object at line 3:\n Right triol at 64 is not finished"},
        {"NOTE " + std::string(200, '9') + " 0 16 0\n",
         file + "Error read text after 0 object at line 1:\n Error to read a note pitch"},
        {"REST " + std::string(128, 'L') + " 16 0\n",
         file + "Error read text after 0 object at line 1:\n Lexeme is longer than 127 characters: LLLLLLLLLLLLLLLLLLLL..."},
        {"TEMPO x\n", file + "Error read header at line 1:\n Error to read beats per minute"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadError(c.text), c.error) << c.text;
}

TEST(TextSong, DescriptionComesFromTheHeader)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("d.msc"), kSmallSong);
    BG_TextStaffObjectFile file;
    std::string title, author;
    file.ReadDescription(folder.Path("d.msc"), title, author);
    EXPECT_EQ(title, "Small");
    EXPECT_EQ(author, "Us");
    EXPECT_EQ(ErrorOf([&] { file.ReadDescription(folder.Path("none.msc"), title, author); }),
              "Error read song description from file\n " + folder.Path("none.msc") + ":\n Error to open music file " +
                  folder.Path("none.msc"));
}

TEST(BuiltInSong, ReadsAndShowsWhatTheGameCanDo)
{
    const char* root = getenv("CLAVORUNE_SOURCE_DIR");
    if (!root) GTEST_SKIP() << "CLAVORUNE_SOURCE_DIR is not set (run the tests through ctest)";
    std::string source = std::string(root) + "/data/songs/French Song Demo.msc";
    BG_StaffObjectArray score;
    BG_TextStaffObjectFile file;
    file.Read(source, score);
    EXPECT_EQ(score.mTitle, "French Song Demo");
    EXPECT_EQ(score.mAuthor, "French Folklore");
    score.Rebuild();
    score.ArrangeObjects();
    EXPECT_GE(score.mTactCount, 16u);
    EXPECT_LE(score.mTactCount, 32u);
    u32 chords = 0, rests = 0, ties = 0, triols = 0, left = 0, right = 0;
    for (const BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(score)) {
        (object->mLeft ? left : right) += 1;
        if (object->mType == kPauseType) ++rests;
        if (object->mType == kTriolType) ++triols;
        if (object->mType != kAccordType) continue;
        const auto& chord = static_cast<const BG_MusicNoteAccord&>(*object);
        if (chord.Notes().size() > 1) ++chords;
        for (const BG_MusicNote* note : chord.Notes()) ties += note->mTie;
    }
    EXPECT_GT(chords, 0u);
    EXPECT_GT(rests, 0u);
    EXPECT_GT(ties, 0u);
    EXPECT_EQ(triols, 2u);
    EXPECT_GT(left, 0u);
    EXPECT_GT(right, 0u);
}

TEST(BuiltInSong, TheBuildStagesItAsABinarySong)
{
    const char* stage = getenv("CLAVORUNE_STAGE_DIR");
    if (!stage) GTEST_SKIP() << "CLAVORUNE_STAGE_DIR is not set (run the tests through ctest)";
    std::string staged = std::string(stage) + "/Data/French Song Demo.kvs";
    BG_BinStaffObjectFile file;
    std::string title, author;
    file.ReadDescription(staged, title, author);
    EXPECT_EQ(title, "French Song Demo");
    EXPECT_EQ(author, "French Folklore");
}

}  // namespace
