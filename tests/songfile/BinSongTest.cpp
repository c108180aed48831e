// Whole binary songs: round trips, the writer's refusals and a table of
// hostile files.
#include <gtest/gtest.h>

#include "score/KeySwitchObject.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/ErrorOf.h"
#include "songfile/SongBytes.h"
#include "common/TempFolder.h"

namespace {

// Reads bytes as a song, then prepares it as the game does.
std::string LoadError(const std::string& bytes)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    return ErrorOf([&] {
        file.ReadBytes("h.kvs", bytes, score);
        score.Rebuild();
        score.ArrangeObjects();
    });
}

std::string RoundTrip(const std::string& bytes)
{
    TempFolder folder;
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    file.ReadBytes("in.kvs", bytes, score);
    file.Write(folder.Path("out.kvs"), score);
    return TempFolder::Read(folder.Path("out.kvs"));
}

TEST(BinarySong, AHeaderWithoutObjectsGivesAnEmptySong)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    file.ReadBytes("h.kvs", SongBytes().Header(120, 0, "Title", "Author").mBytes, score);
    EXPECT_TRUE(score.IsEmpty());
    EXPECT_EQ(score.mTitle, "Title");
    EXPECT_EQ(score.mAuthor, "Author");
    EXPECT_EQ(score.mTaktBitNumber, 4u);
    EXPECT_EQ(score.mBitDuration, 16u);
    EXPECT_EQ(score.mShowTactNumber, 2u);
    EXPECT_EQ(score.mTimeCompression, 31u);  // 60000 / (16 * 120)
}

TEST(BinarySong, EveryRecordRoundTripsByteForByte)
{
    SongBytes song;
    song.Header(120, 0x83, "Every record", "Us");          // three flats
    song.Byte(1).Byte(3)                                    // chord of three notes
        .Byte(0x00).Byte(60).Byte(0x03).Byte(63).Byte(0xF0).Byte(67)
        .Byte(0x1F).Byte(50).Byte(8).Byte(8)                // left, up, beamed at 50, final, link types 8 8
        .U32(8).U32(0);
    song.Byte(1).Byte(1).Byte(0x0A).Byte(61).Byte(0x02).U32(8).U32(8);  // tie and tie end, flat spelling off
    song.Rest(1, 16, 16).Byte(2).Byte(0x02).Byte(40).U32(16).U32(32);   // a rest with a line
    song.Triol(0x0B, 3, 24, 47, 16, 48);                    // right, up, arc
    song.Note(72, 8, 0).Note(74, 8, 8).Note(76, 8, 16);
    song.Triol(0x1F, 3, 24, 47, 16, 48);                    // the end: hidden, flags all set
    song.Byte(8).Byte(1).U32(64);                           // clef change, left
    song.Byte(16).Byte(0x07).U32(64).Byte(16).Byte(0x01).U32(96);  // octave up on the left, and its end
    EXPECT_EQ(RoundTrip(song.mBytes), song.mBytes);
}

// Each bit of a note's flag byte sets its own field, on its own: a round
// trip cannot tell two swapped fields apart.
TEST(BinarySong, EachNoteFlagBitSetsItsField)
{
    struct Case {
        u32 bit;
        u32 BG_MusicNote::*field;
    };
    const Case cases[] = {
        {0, &BG_MusicNote::mFlat},          {1, &BG_MusicNote::mTie},
        {2, &BG_MusicNote::mTieUp},         {3, &BG_MusicNote::mTieEnd},
        {4, &BG_MusicNote::mWideAccidental}, {5, &BG_MusicNote::mToggleShift},
        {6, &BG_MusicNote::mChangeLinkLength}, {7, &BG_MusicNote::mAlwaysAccidental},
    };
    const u32 BG_MusicNote::*all[] = {&BG_MusicNote::mFlat,          &BG_MusicNote::mTie,
                                      &BG_MusicNote::mTieUp,         &BG_MusicNote::mTieEnd,
                                      &BG_MusicNote::mWideAccidental, &BG_MusicNote::mToggleShift,
                                      &BG_MusicNote::mChangeLinkLength, &BG_MusicNote::mAlwaysAccidental};
    for (const Case& c : cases) {
        BG_StaffObjectArray score;
        BG_BinStaffObjectFile file;
        file.ReadBytes("f.kvs", SongBytes().Header().Note(61, 8, 0, 1u << c.bit).mBytes, score);
        ASSERT_EQ(score.Count(), 1u);
        const BG_MusicNote& note = *static_cast<BG_MusicNoteAccord*>(score.First())->LowestNote();
        EXPECT_EQ(note.mNote, 61u);
        for (const u32 BG_MusicNote::*field : all) {
            EXPECT_EQ(note.*field, field == c.field ? 1u : 0u) << "bit " << c.bit;
        }
    }
}

TEST(BinarySong, ListedDifferencesOfARoundTrip)
{
    // A beamed chord without link types gets them (equal to its duration),
    // a final-link bit without a beam is dropped, the tempo is recomputed
    // (100 reads as 37 ms per unit and writes as 101), and the key byte 0x91
    // (one flat, compact stems) writes as 0x99 (close staffs too).
    SongBytes in;
    in.Header(100, 0x91);
    in.Byte(1).Byte(1).Byte(0).Byte(60).Byte(0x04).Byte(45).U32(16).U32(0);  // beamed at line 45, no types
    in.Byte(1).Byte(1).Byte(0).Byte(62).Byte(0x08).U32(16).U32(16);           // final bit without a beam
    SongBytes out;
    out.Header(101, 0x99);
    out.Byte(1).Byte(1).Byte(0).Byte(60).Byte(0x16).Byte(45).Byte(16).Byte(16).U32(16).U32(0);
    out.Byte(1).Byte(1).Byte(0).Byte(62).Byte(0x00).U32(16).U32(16);
    EXPECT_EQ(RoundTrip(in.mBytes), out.mBytes);
}

TEST(BinarySong, ShownMeasuresAreStoredAsHalfAPage)
{
    TempFolder folder;
    BG_StaffObjectArray score;
    score.SetBitDuration(16);
    score.SetShowTactNumber(3);
    BG_BinStaffObjectFile file;
    file.Write(folder.Path("s.kvs"), score);
    EXPECT_EQ(static_cast<u8>(TempFolder::Read(folder.Path("s.kvs"))[22 + 1 + 1 + 1 + 2]), 1);
    BG_StaffObjectArray back;
    file.Read(folder.Path("s.kvs"), back);
    EXPECT_EQ(back.mShowTactNumber, 2u);
}

TEST(BinarySong, TitlesOf255BytesAreWrittenAnd256AreRefusedWithoutTouchingTheFile)
{
    TempFolder folder;
    std::string path = folder.Path("t.kvs");
    BG_StaffObjectArray score;
    score.SetBitDuration(16);
    score.mTitle = std::string(255, 't');
    BG_BinStaffObjectFile file;
    file.Write(path, score);
    std::string written = TempFolder::Read(path);
    std::string title, author;
    file.ReadDescription(path, title, author);
    EXPECT_EQ(title, score.mTitle);

    score.mTitle += 't';
    EXPECT_EQ(ErrorOf([&] { file.Write(path, score); }),
              "Error write binary file " + path + ":\n Error to write title:\nString length is more than 255");
    EXPECT_EQ(TempFolder::Read(path), written);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"t.kvs"});
}

TEST(BinarySong, ValuesStoredInOneByteAreRefusedAbove255)
{
    TempFolder folder;
    std::string path = folder.Path("v.kvs");
    struct Case {
        std::function<void(BG_StaffObjectArray&)> change;
        std::string error;
    } cases[] = {
        {[](BG_StaffObjectArray& s) { s.SetTaktBitNumber(256); }, "Measure bit number 256 is more than 255"},
        {[](BG_StaffObjectArray& s) { s.SetBitDuration(300); }, "Measure bit duration 300 is more than 255"},
        {[](BG_StaffObjectArray& s) { s.SetShowTactNumber(600); }, "Half of show tact number 300 is more than 255"},
        {[](BG_StaffObjectArray& s) {
             auto* triol = new BG_TriolObject;
             triol->mDrawLine = 256;
             s.Append(triol);
         },
         "Error write bin after 0 object and time 0-0:\n Triol draw line 256 is more than 255"},
        {[](BG_StaffObjectArray& s) {
             auto* chord = new BG_MusicNoteAccord;
             chord->AddNote(60, 0);
             chord->SetLinkTypes(300, 16);
             chord->SetLink(40);
             s.Append(chord);
         },
         "Error write bin after 0 object and time 0-0:\n Accord link type 300 is more than 255"},
        {[](BG_StaffObjectArray& s) { s.Append(new BG_MusicNoteAccord); },
         "Error write bin after 0 object and time 0-0:\n BG_MusicNoteAccord::BinWrite: no notes in accord"},
    };
    for (const Case& c : cases) {
        BG_StaffObjectArray score;
        score.SetBitDuration(16);
        c.change(score);
        BG_BinStaffObjectFile file;
        EXPECT_EQ(ErrorOf([&] { file.Write(path, score); }), "Error write binary file " + path + ":\n " + c.error);
        EXPECT_TRUE(folder.Entries().empty());
    }
}

TEST(BinarySong, HostileFilesFailWithTheirNestedTexts)
{
    const std::string file = "Error read file h.kvs:\n ";
    const std::string first = file + "Error read bin after 0 object and time 0-0:\n ";
    SongBytes header;
    header.Header();
    SongBytes chord = header;
    chord.Note(60, 16, 0);
    SongBytes beamed = header;
    beamed.Byte(1).Byte(1).Byte(0).Byte(60).Byte(0x14).Byte(45).Byte(16).Byte(16).U32(16).U32(0);
    SongBytes rest = header;
    rest.Byte(2).Byte(0x02).Byte(40).U32(16).U32(0);
    SongBytes triol = header;
    triol.Triol(0, 3, 24, 40, 16, 0);
    SongBytes clef = header;
    clef.Byte(8).Byte(0).U32(0);
    SongBytes octave = header;
    octave.Byte(16).Byte(4).U32(0);

    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"empty file", "", file + "Error to read copyright string"},
        {"cut in the header text", header.mBytes.substr(0, 10), file + "Error to read copyright string"},
        {"no version", header.mBytes.substr(0, 22), file + "Error to read version"},
        {"cut in the title", header.mBytes.substr(0, 24), file + "Error to read title:\nError to read title"},
        {"no author", header.mBytes.substr(0, 25), file + "Error to read author:\nError to read string length"},
        {"no beats", header.mBytes.substr(0, 27), file + "Error to read measure bit number"},
        {"zero beats", SongBytes().Raw(header.mBytes.substr(0, 27)).Byte(0).mBytes, file + "Read zero takt bits number"},
        {"zero beat", SongBytes().Raw(header.mBytes.substr(0, 28)).Byte(0).mBytes, file + "Read zero bit duration"},
        {"zero half page", SongBytes().Raw(header.mBytes.substr(0, 29)).Byte(0).mBytes, file + "Read zero show tact number"},
        {"cut tempo", header.mBytes.substr(0, 32), file + "Error to read bits per minute:\nError to read unsigned value"},
        {"zero tempo", SongBytes().Header(0).mBytes, file + "BG_StaffObjectArray::SetTaktBitNumber: Zero bits per minute"},
        {"no key byte", header.Cut(1), file + "Error to read alteration flag"},
        {"unknown tag", SongBytes(header).Byte(3).mBytes, first + " Unknown tag: 3 "},
        {"unknown tag in hex", SongBytes(header).Byte(0xAB).mBytes, first + " Unknown tag: AB "},
        {"chord without notes", SongBytes(header).Byte(1).Byte(0).mBytes,
         first + "BG_MusicNoteAccord::BinRead: no notes in accord"},
        {"cut chord count", SongBytes(header).Byte(1).mBytes, first + "Error to read accord note number"},
        {"cut note flag", SongBytes(header).Byte(1).Byte(1).mBytes, first + "Error to read note flag"},
        {"cut note pitch", SongBytes(header).Byte(1).Byte(1).Byte(0).mBytes, first + "Error to read note pitch"},
        {"cut chord flag", chord.Cut(9), first + "Error to read accord flag"},
        {"cut link line", beamed.Cut(11), first + "Error to read accord link line"},
        {"cut link type", beamed.Cut(10), first + "Error to read init link type"},
        {"cut final link type", beamed.Cut(9), first + "Error to read final link type"},
        {"cut chord duration", chord.Cut(5), first + "Error to read accord duration:Error to read unsigned value"},
        {"cut chord location", chord.Cut(1), first + "Error to read accord location:Error to read unsigned value"},
        {"pitch 128", SongBytes(header).Note(128, 16, 0).mBytes, first + "BG_Note::SetNote:/nNote is more than 127"},
        {"chord duration outside the list", SongBytes(header).Note(60, 5, 0).mBytes, first + "Uknown accord duratin = 5"},
        {"zero chord duration", SongBytes(header).Note(60, 0, 0).mBytes, first + "Uknown accord duratin = 0"},
        {"two notes on one line",
         SongBytes(header).Byte(1).Byte(2).Byte(0).Byte(60).Byte(0).Byte(61).Byte(0).U32(16).U32(0).mBytes,
         first + "BG_MusicNoteAccord::AddNote: note with the same line already exists"},
        {"link line inside the chord",
         SongBytes(header).Byte(1).Byte(2).Byte(0).Byte(60).Byte(0).Byte(67).Byte(0x04).Byte(37).U32(16).U32(0).mBytes,
         first + "BG_MusicNoteAccord::SetLink: link line is inside accord"},
        {"cut rest flag", SongBytes(header).Byte(2).mBytes, first + "Error to read pause flag"},
        {"cut rest line", rest.Cut(9), first + "Error to read pause changed line"},
        {"cut rest duration", rest.Cut(5), first + "Error to read pause duration:Error to read unsigned value"},
        {"cut rest location", rest.Cut(2), first + "Error to read pause location:Error to read unsigned value"},
        {"zero rest duration", SongBytes(header).Rest(0, 0, 0).mBytes, first + "BG_MusicNote::SetDuration: duration is 0"},
        {"cut triplet flag", SongBytes(header).Byte(4).mBytes, first + "Error to read triol flag"},
        {"cut triplet count", triol.Cut(17), first + "Error to read triol note number:Error to read unsigned value"},
        {"cut triplet inner", triol.Cut(13), first + "Error to read triol inner duration:Error to read unsigned value"},
        {"cut triplet line", triol.Cut(9), first + "Error to read triol draw line"},
        {"cut triplet duration", triol.Cut(5), first + "Error to read duration of triol:Error to read unsigned value"},
        {"cut triplet location", triol.Cut(3), first + "Error to read triol location:Error to read unsigned value"},
        {"zero triplet count", SongBytes(header).Triol(0, 0, 24, 40, 16, 0).mBytes,
         first + "BG_TriolObject::SetNoteNumber:\nNo note in triol"},
        {"zero triplet inner duration", SongBytes(header).Triol(0, 3, 0, 40, 16, 0).mBytes,
         first + "BG_TriolObject::SetInnerDuration:\nZero inner duration for triol"},
        {"nested triplets", SongBytes(header).Triol(1, 3, 24, 30, 16, 0).Triol(1, 3, 24, 30, 16, 16).mBytes,
         file + "Error read bin after 1 object and time 0-0:\n "
                "Inside left triol of 0l location is another triol of 16l location"},
        {"unopened triplet end", SongBytes(header).Triol(4, 3, 24, 40, 16, 5).mBytes,
         first + "End of right triol with location 5l \ngoes before any triol object"},
        {"cut clef change", clef.Cut(4), first + "Error to read key switch location:Error to read unsigned value"},
        {"cut clef flag", SongBytes(header).Byte(8).mBytes, first + "Error to read key switch flag"},
        {"cut octave mark", octave.Cut(1), first + "Error to read key switch location:Error to read unsigned value"},
        {"cut after a whole chord", SongBytes(header).Note(60, 16, 32).Byte(2).mBytes,
         file + "Error read bin after 1 object and time 32-0:\n Error to read pause flag"},
        {"huge location", SongBytes(header).Note(60, 16, 0xFFFFFFF0).mBytes,
         "BG_StaffObjectArray::SetStaffObjectTime:\nMusic Note Accord with location 4294967280 ends beyond the "
         "longest song time"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.bytes), c.error) << c.what;
}

TEST(BinarySong, OneOpenTripletOnEachStaffAndHugeTemposAreAccepted)
{
    SongBytes song;
    song.Header(0xFFFFFFFF).Triol(1, 3, 24, 30, 16, 0).Triol(0, 3, 24, 40, 16, 0);
    song.Triol(5, 3, 24, 30, 16, 0).Triol(4, 3, 24, 40, 16, 0);
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    file.ReadBytes("h.kvs", song.mBytes, score);
    score.Rebuild();
    score.ArrangeObjects();
    EXPECT_EQ(score.Count(), 4u);
    EXPECT_EQ(score.mTimeCompression, 1u);
}

TEST(BinarySong, ObjectsReadBeforeAFailureStayInTheScore)
{
    BG_StaffObjectArray score;
    BG_BinStaffObjectFile file;
    std::string bytes = SongBytes().Header().Note(60, 16, 0).Note(62, 16, 16).Byte(9).mBytes;
    EXPECT_NE(ErrorOf([&] { file.ReadBytes("h.kvs", bytes, score); }), "(no error)");
    EXPECT_EQ(score.Count(), 2u);
}

TEST(BinarySong, DescriptionReadsTitleAndAuthorOnly)
{
    TempFolder folder;
    TempFolder::Write(folder.Path("d.kvs"), SongBytes().Header(120, 0, "Song", "Me").Byte(77).mBytes);
    BG_BinStaffObjectFile file;
    std::string title, author;
    file.ReadDescription(folder.Path("d.kvs"), title, author);
    EXPECT_EQ(title, "Song");
    EXPECT_EQ(author, "Me");
    TempFolder::Write(folder.Path("cut.kvs"), SongBytes().Header(120, 0, "Song", "Me").mBytes.substr(0, 30));
    EXPECT_EQ(ErrorOf([&] { file.ReadDescription(folder.Path("cut.kvs"), title, author); }),
              "Error read song description from file\n " + folder.Path("cut.kvs") +
                  ":\n Error to read author:\nError to read title");
}

}  // namespace
